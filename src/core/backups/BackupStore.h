#pragma once
// The backups kept in the data folder's "Backups": listing them and putting one back.

#include "core/backups/BackupInfo.h"
#include "core/backups/RegFile.h"

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class BackupStore {
public:
    [[nodiscard]] static std::wstring Folder();  // Data\Backups
    // Creates Folder, or mends it when it exists already, so that administrators and SYSTEM
    // alone may read or write it (the backups hold keys read with the backup privilege, some of
    // them closed even to administrators); what it holds inherits that. Nothing, or why not.
    [[nodiscard]] static std::optional<std::wstring> EnsureFolder();
    // Newest first; never throws. Mends an existing Folder first (EnsureFolder).
    [[nodiscard]] static std::vector<BackupInfo> List() noexcept;
    // Imports the backup's registry.reg with reg.exe; nothing on success, else the error text
    // (never an empty one). Refused before the import: a backup that anyone but an
    // administrator could have written (importing it would let that user write into the
    // machine's registry), a file whose size or SHA-256 differs from the record info.txt took at
    // commit, and a file that is not exactly what this program writes (keys outside HKLM and
    // HKU, deletions, malformed or cut-short lines). After the import every key and value is
    // read back: one that is missing or different makes the restore a failure.
    // An interrupted backup (never committed: no record to check against) restores the
    // complete blocks of its registry.reg; `notice`, when given, then says so and names the
    // block that was cut. It is empty after the restore of a committed backup.
    [[nodiscard]] static std::optional<std::wstring> Restore(const BackupInfo& backup, std::wstring* notice = nullptr);
    // Why the backup folder, its registry.reg or its info.txt cannot be trusted, or nothing.
    [[nodiscard]] static std::optional<std::wstring> CheckTrusted(const std::wstring& folder);

    // A backup's registry.reg as a restore takes it, after the same checks.
    struct CheckedRegistry {
        std::wstring Folder;   // the checked form of the backup's folder
        std::wstring File;     // its registry.reg
        std::string Content;   // what a restore imports: the whole file, or an interrupted backup's complete blocks
        bool Whole = true;     // Content is the whole file
        std::wstring Notice;   // for an interrupted backup, what its restore says about it
        RegFile::Document Document;
    };
    // Nothing when the backup's registry.reg may be restored (or read back), else why not.
    [[nodiscard]] static std::optional<std::wstring> ReadRegistry(const std::wstring& folder, CheckedRegistry& out);
};

}  // namespace Vantorel::Core
