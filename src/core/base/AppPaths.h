#pragma once
// The program's data folder under ProgramData: logs, registry backups, the Safe Mode marker.

#include <optional>
#include <string>

namespace Vantorel::Core {

class AppPaths {
public:
    // ProgramData\Vantorel.
    static const std::wstring& Data();
    // Creates the data folder (or one of its subfolders) so that only Administrators and
    // SYSTEM may write there. A folder that exists with another owner or a writable access
    // list is repaired; when that fails the folder is refused. Returns the error text, or
    // nothing when the folder is ready. Standard users can create folders in ProgramData,
    // so without this a planted backup, Safe Mode marker or log could be trusted later.
    [[nodiscard]] static std::optional<std::wstring> EnsureSecureFolder(const std::wstring& folder);
    // True when the file or folder may be trusted: owned by Administrators, SYSTEM or
    // TrustedInstaller, and no other account may write it.
    [[nodiscard]] static bool IsTrustedItem(const std::wstring& path);
    // The folder that holds the running executable.
    static const std::wstring& ExecutableFolder();
    static const std::wstring& ExecutablePath();
};

}  // namespace Vantorel::Core
