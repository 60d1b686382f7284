#pragma once
// The program's data folder under ProgramData: logs, registry backups, the Safe Mode marker.

#include "core/base/FolderSecurity.h"

#include <optional>
#include <string>

namespace Vantorel::Core {

class AppPaths {
public:
    // ProgramData\Vantorel.
    static const std::wstring& Data();
    // Creates the data folder (or one of its subfolders) so that only Administrators and
    // SYSTEM may write there, and with AdministratorsOnly read there. A folder that exists with
    // another owner or an access list that lets others write (or read where they should not)
    // is repaired; when that fails the folder is refused. Returns the error text, or nothing
    // when the folder is ready. Standard users can create folders in ProgramData, so without
    // this a planted backup, Safe Mode marker or log could be trusted later.
    [[nodiscard]] static std::optional<std::wstring> EnsureSecureFolder(const std::wstring& folder,
                                                                        FolderReaders readers = FolderReaders::Users);
    // True when the file or folder may be trusted: owned by Administrators, SYSTEM or
    // TrustedInstaller, and no other account may write it.
    [[nodiscard]] static bool IsTrustedItem(const std::wstring& path);
    // The folder that holds the running executable.
    static const std::wstring& ExecutableFolder();
    static const std::wstring& ExecutablePath();
};

}  // namespace Vantorel::Core
