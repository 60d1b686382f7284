#pragma once
// What the Backups & log page shows of each backup and which backups its actions accept.
// No Windows here.

#include <optional>
#include <string>
#include <string_view>

#include "core/backups/BackupInfo.h"

namespace Vantorel::Ui::BackupsModel {

struct Row {
    std::wstring title;
    std::wstring details;  // "yyyy-MM-dd HH:mm  •  {0} items"
    bool registryBadge = false;
    std::wstring problem;  // why its registry cannot be restored; empty when it can (or has none)
};
// refusal: why the backup cannot be restored, as its check or a failed restore said (English).
[[nodiscard]] Row RowOf(const Core::BackupInfo& backup, const std::optional<std::wstring>& refusal);
// What screen readers read for a row: all that it shows, title first.
[[nodiscard]] std::wstring SpokenText(const Row& row);

// True for a folder directly inside `backupsRoot` (both normalised paths): the only folders
// "Delete backup" removes.
[[nodiscard]] bool IsBackupFolder(std::wstring_view folder, std::wstring_view backupsRoot);

}  // namespace Vantorel::Ui::BackupsModel
