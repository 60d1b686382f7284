#pragma once
// What the force-delete engine asks of Windows, in one small interface: opening entries through
// handles that never follow links, reading and changing them through those handles, queueing
// deletion at the next restart, the Restart Manager and ending a locking process. The engine
// holds the decisions; this holds only the calls, so that a test can put a failure or a swapped
// entry in front of any one of them (access denied on files, lockers, junctions) while the rest
// stays the real system.

#include "core/base/Handles.h"
#include "core/files/Unlocker.h"

#include <restartmanager.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class UnlockerSystem {
public:
    virtual ~UnlockerSystem() = default;

    struct EntryInfo {
        DWORD Attributes = 0;
        DWORD Links = 1;        // hard links of a file
        uint64_t FileId = 0;    // with Volume: the same entry when opened twice
        uint32_t Volume = 0;
        [[nodiscard]] bool SameEntry(const EntryInfo& other) const noexcept {
            return FileId == other.FileId && Volume == other.Volume;
        }
    };
    // Deeper than any real tree: a folder chain built to exhaust a walk's stack stops there.
    static constexpr int MaxDepth = 2048;
    struct ListedEntry {
        std::wstring Name;
        DWORD Attributes = 0;  // as the folder's listing reports it
        int64_t Size = 0;      // bytes of a file
        int64_t Created = 0;   // UTC FILETIME
        int64_t Modified = 0;  // UTC FILETIME of the last write
    };

    // Opens an entry without following a link at its place: `name` relative to the open folder
    // `parent`, or a full extended-length path when parent is null. Win32 error code.
    virtual DWORD Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) = 0;
    virtual DWORD Query(HANDLE entry, EntryInfo& info) = 0;
    // The attributes alone: cheaper than Query, for the walk's look at every entry.
    virtual DWORD Attributes(HANDLE entry, DWORD& attributes) = 0;
    virtual DWORD SetAttributes(HANDLE entry, DWORD attributes) = 0;
    // Deletes the entry the handle names (for a link: the link); done when the handle closes.
    virtual DWORD Remove(HANDLE entry) = 0;
    virtual DWORD List(HANDLE folder, std::vector<ListedEntry>& entries) = 0;
    // The folder's own record of one name, as its listing gives it: the entry of that name, or
    // the entries the file system matches to it ignoring letter case. The folder handle, opened
    // with FILE_LIST_DIRECTORY, is asked about one name only (a listing keeps its first name).
    // ERROR_FILE_NOT_FOUND when nothing is listed under the name.
    virtual DWORD Lookup(HANDLE folder, std::wstring_view name, std::vector<ListedEntry>& matches) = 0;
    // Opens an entry as Open does, but so that nobody can rename or delete it while the handle
    // is open (no delete sharing): the folders above an item that is handed to Windows by path.
    virtual DWORD Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) = 0;
    // Owner and/or protected access list of the one entry the handle names (nothing is
    // propagated to its children).
    virtual DWORD SetSecurity(HANDLE entry, SECURITY_INFORMATION what, PSID owner, PACL dacl) = 0;

    // Why someone without administrator rights could re-point the path before the next restart
    // (rename it or a folder above it and put a link in its place); none when nobody can.
    virtual std::optional<std::wstring> RepointRisk(const std::wstring& longPath) = 0;
    // MoveFileExW(path, no new name, MOVEFILE_DELAY_UNTIL_REBOOT).
    virtual DWORD QueueForRestart(const std::wstring& longPath) = 0;

    virtual DWORD RmStart(DWORD& session) = 0;
    virtual DWORD RmRegister(DWORD session, const std::vector<std::wstring>& files) = 0;
    virtual DWORD RmList(DWORD session, UINT& needed, UINT& count, RM_PROCESS_INFO* records) = 0;
    virtual void RmStop(DWORD session) = 0;

    // Ends a locker when its id still names the process that was reported: asks it to close its
    // windows first and waits a few seconds, so that it can save its work. True when it ended.
    virtual bool EndProcess(const LockerInfo& locker) = 0;
    virtual bool StopService(const std::wstring& serviceName) = 0;
    virtual std::vector<std::wstring> EndProcessesUnder(const std::wstring& folder) = 0;
    virtual void RestartShell() = 0;
    virtual void Pause(DWORD milliseconds) = 0;
};

// An absolute descriptor carrying the given owner and/or protected access list, for setting on
// one handle (a file, a folder or a registry key).
[[nodiscard]] DWORD BuildDescriptor(SECURITY_DESCRIPTOR& descriptor, SECURITY_INFORMATION what, PSID owner, PACL dacl);

// The system itself. Tests derive from it and override single calls.
class RealUnlockerSystem : public UnlockerSystem {
public:
    [[nodiscard]] static RealUnlockerSystem& Instance();

    DWORD Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) override;
    DWORD Query(HANDLE entry, EntryInfo& info) override;
    DWORD Attributes(HANDLE entry, DWORD& attributes) override;
    DWORD SetAttributes(HANDLE entry, DWORD attributes) override;
    DWORD Remove(HANDLE entry) override;
    DWORD List(HANDLE folder, std::vector<ListedEntry>& entries) override;
    DWORD Lookup(HANDLE folder, std::wstring_view name, std::vector<ListedEntry>& matches) override;
    DWORD Keep(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) override;
    DWORD SetSecurity(HANDLE entry, SECURITY_INFORMATION what, PSID owner, PACL dacl) override;
    std::optional<std::wstring> RepointRisk(const std::wstring& longPath) override;
    DWORD QueueForRestart(const std::wstring& longPath) override;
    DWORD RmStart(DWORD& session) override;
    DWORD RmRegister(DWORD session, const std::vector<std::wstring>& files) override;
    DWORD RmList(DWORD session, UINT& needed, UINT& count, RM_PROCESS_INFO* records) override;
    void RmStop(DWORD session) override;
    bool EndProcess(const LockerInfo& locker) override;
    bool StopService(const std::wstring& serviceName) override;
    std::vector<std::wstring> EndProcessesUnder(const std::wstring& folder) override;
    void RestartShell() override;
    void Pause(DWORD milliseconds) override;

    // How long a locker gets to close its windows before it is ended.
    static constexpr DWORD PoliteCloseMs = 4000;
};

}  // namespace Vantorel::Core
