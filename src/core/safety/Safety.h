#pragma once
// The one place that decides whether a path, registry key, value or service may be deleted.
// Every answer is a reason text when the item must stay, nothing when it may go. The reason
// texts are English and are shown or logged as they stand.

#include "core/registry/RegLoc.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class Safety {
public:
    // What the path check asks the file system about the folders on a path. Tests replace it
    // where Wine cannot refuse (it enforces no file access lists).
    struct FileProbe {
        // The item's attributes, or INVALID_FILE_ATTRIBUTES with the Windows error code in `error`.
        std::function<DWORD(const std::wstring& path, DWORD& error)> Attributes;
        // Where Windows really finds an existing item (long names, SUBST resolved); nothing
        // when that cannot be read.
        std::function<std::optional<std::wstring>(const std::wstring& path)> FinalPath;
        static FileProbe Real();
    };

    // allowDrivers lets .sys files directly in System32\drivers go; allowTempAndOld lets the
    // contents of Windows\Temp, SoftwareDistribution\Download and a drive's Windows.old go.
    // A path whose real location cannot be read (a folder on the way that shuts us out) is
    // refused as "could not be checked".
    [[nodiscard]] static std::optional<std::wstring> CheckPath(std::wstring_view path, bool allowDrivers = false,
                                                               bool allowTempAndOld = false);
    [[nodiscard]] static std::optional<std::wstring> CheckPath(std::wstring_view path, bool allowDrivers,
                                                               bool allowTempAndOld, const FileProbe& probe);
    // A key that exists but cannot be opened (a registry link whose target shuts us out) is
    // refused as "could not be checked".
    [[nodiscard]] static std::optional<std::wstring> CheckKey(const RegLoc& key);
    [[nodiscard]] static std::optional<std::wstring> CheckValue(const RegLoc& key, std::wstring_view valueName);
    // The hand-written list, and Windows' own drivers of boot or system start found on this machine.
    [[nodiscard]] static bool IsCriticalService(std::wstring_view serviceName);
    // Whether an existing driver file came with Windows. Tests replace it: Wine keeps no owner
    // or access list of its own for a file.
    using InboxFileTest = std::function<bool(const std::wstring& path)>;
    [[nodiscard]] static bool IsCriticalService(std::wstring_view serviceName, const InboxFileTest& isInbox);
    // Owned by TrustedInstaller, or writable by no one else (Windows Resource Protection). A file
    // whose security cannot be read counts as Windows' own: doubt keeps a boot driver.
    [[nodiscard]] static bool IsInboxFile(const std::wstring& path);
};

}  // namespace Vantorel::Core
