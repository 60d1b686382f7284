#pragma once
// What the quick cleanup asks of Windows, in one small interface: the known folders, listing
// and removing entries without ever following a link, the running installers, the Recycle
// Bins, the storage-area actions and the activity log. The cleanup's decisions live apart from
// it and are tested over a file system in memory.

#include "tools/spaces/SpaceRule.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

struct CleanupEntry {
    std::wstring Name;
    uint32_t Attributes = 0;
    int64_t Size = 0;      // bytes of a file
    int64_t Created = 0;   // UTC FILETIME
    int64_t Modified = 0;  // UTC FILETIME
};

class QuickCleanerSystem {
public:
    virtual ~QuickCleanerSystem() = default;

    // The running user's local application data, the Windows folder and ProgramData, in normal
    // form; none when Windows names none, so that no target becomes a relative path.
    [[nodiscard]] virtual std::optional<std::wstring> LocalAppData() = 0;
    [[nodiscard]] virtual std::optional<std::wstring> Windows() = 0;
    [[nodiscard]] virtual std::optional<std::wstring> ProgramData() = 0;

    // The entry's attributes; none when it does not exist or cannot be read.
    [[nodiscard]] virtual std::optional<uint32_t> Attributes(const std::wstring& path) = 0;
    // A file's length; none when it cannot be read.
    [[nodiscard]] virtual std::optional<int64_t> FileLength(const std::wstring& path) = 0;
    // The folder's entries, "." and ".." left out; false when it cannot be listed.
    [[nodiscard]] virtual bool List(const std::wstring& folder, std::vector<CleanupEntry>& entries) = 0;
    // Deletes a file, or a link as the link. With clearAll every attribute is reset first, else
    // only a read-only one. True once the entry is really gone.
    [[nodiscard]] virtual bool RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) = 0;
    // Removes an empty folder, or a link to a folder as the link; true once it is gone.
    [[nodiscard]] virtual bool RemoveFolder(const std::wstring& path) = 0;

    // The folders that running installers (msiexec, setup programs) were started from.
    [[nodiscard]] virtual std::vector<std::wstring> InstallerFolders() = 0;
    // The time now as a UTC FILETIME.
    [[nodiscard]] virtual int64_t Now() = 0;

    struct RecycleBinContent {
        int64_t Bytes = 0;
        int32_t Items = 0;
    };
    // The Recycle Bins of all drives; empty when they cannot be read.
    [[nodiscard]] virtual RecycleBinContent QueryRecycleBin() = 0;
    // Empties the Recycle Bins of all drives without asking; the shell's HRESULT.
    [[nodiscard]] virtual int32_t EmptyRecycleBins() = 0;
    [[nodiscard]] virtual std::optional<std::wstring> RunSpaceAction(SpaceAction action, const std::wstring& path) = 0;
    virtual void Log(const std::wstring& line) = 0;
};

}  // namespace Vantorel::Core
