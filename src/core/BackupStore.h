#pragma once
// The backups kept in the data folder's "Backups": listing them and putting one back.

#include "core/BackupInfo.h"

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class BackupStore {
public:
    [[nodiscard]] static std::wstring Folder();  // Data\Backups
    // Newest first; never throws.
    [[nodiscard]] static std::vector<BackupInfo> List() noexcept;
    // Imports the backup's registry.reg with reg.exe; nothing on success, else the error text.
    // A backup that anyone but an administrator could have written is refused: importing it
    // would let that user write into the machine's registry.
    [[nodiscard]] static std::optional<std::wstring> Restore(const BackupInfo& backup);
    // Why the backup folder or its registry.reg cannot be trusted, or nothing.
    [[nodiscard]] static std::optional<std::wstring> CheckTrusted(const std::wstring& folder);
};

}  // namespace Vantorel::Core
