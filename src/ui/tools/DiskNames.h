#pragma once
// How the disk charts and the Disk usage page name a node: the aggregate that stands for a
// folder's smaller files is named in the user's language, everything else by its own name.

#include <string>

#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui::DiskNames {

// Empty for null.
[[nodiscard]] std::wstring DisplayName(const Core::DiskNode* node);
// A storage-area action's outcome text (SystemSpaces::Run) in the user's language: the
// engine writes English only.
[[nodiscard]] std::wstring ActionOutcome(const std::wstring& outcome);

}  // namespace Vantorel::Ui::DiskNames
