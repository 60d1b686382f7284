#pragma once
// How the disk charts and the Disk usage page name a node: the aggregate that stands for a
// folder's smaller files is named in the user's language, everything else by its own name.

#include <string>

#include "tools/disk/DiskNode.h"
#include "tools/spaces/SpaceRule.h"

namespace Vantorel::Ui::DiskNames {

// Empty for null.
[[nodiscard]] std::wstring DisplayName(const Core::DiskNode* node);
// The status line while a storage-area action runs: "Working..." and the action's label,
// with "(this can take several minutes)" for the component store's clean-ups.
[[nodiscard]] std::wstring ActionStatus(Core::SpaceAction action, const std::wstring& label);
// A storage-area action's outcome text (SystemSpaces::Run) in the user's language: the
// engine writes English only.
[[nodiscard]] std::wstring ActionOutcome(const std::wstring& outcome);

}  // namespace Vantorel::Ui::DiskNames
