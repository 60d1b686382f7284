#pragma once
// How the disk charts and the Disk usage page name a node: the aggregate that stands for a
// folder's smaller files is named in the user's language, everything else by its own name.

#include <string>

#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui::DiskNames {

// Empty for null.
[[nodiscard]] std::wstring DisplayName(const Core::DiskNode* node);

}  // namespace Vantorel::Ui::DiskNames
