#pragma once
// The real force-delete system with failures put in front of single calls, for the cases Wine
// cannot produce: access denied on files, lockers the Restart Manager reports, links that
// appear where a folder was listed, hard links, folders a standard user could re-point.
// Entries are named by their last path segment.

#include "core/files/UnlockerSystem.h"

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace Vantorel::Core::Testing {

class FaultySystem : public RealUnlockerSystem {
public:
    enum class Until { Never, Owned, LockersEnded };
    struct Fault {
        DWORD OpenError = ERROR_SUCCESS;    // opening the entry to delete or list it fails so...
        DWORD RemoveError = ERROR_SUCCESS;  // its removal fails so...
        Until Lifted = Until::Never;        // ...until its ownership was reset, or a locker ended
        bool ShowsLink = false;             // its handle reports a reparse point (a swapped-in junction)
        DWORD Links = 1;                    // hard links its handle reports
    };
    std::map<std::wstring, Fault> Faults;
    // Answer of RepointRisk; the real check when unset.
    std::optional<std::optional<std::wstring>> Risk;
    // The processes the Restart Manager reports for a batch of files.
    std::function<std::vector<RM_PROCESS_INFO>(const std::vector<std::wstring>&)> LockersOf;
    bool EndSucceeds = true;
    bool RealEndProcess = false;  // end lockers for real (they are real test processes)
    std::function<void(const std::wstring&)> OnFailedRemove;  // gets the entry's path
    std::function<void(const LockerInfo&)> OnEndProcess;      // before a locker is ended

    // What the engine did.
    std::vector<std::wstring> OpenedPaths;   // every successful open, extended-length
    std::vector<std::wstring> SecuredNames;  // SetSecurity calls
    std::vector<std::wstring> RemovedLinks;  // links "removed" through ShowsLink handles
    std::vector<std::vector<std::wstring>> Batches;
    std::vector<int32_t> Ended;
    std::vector<std::wstring> StoppedServices;
    std::vector<std::wstring> EndedUnder;
    int ShellRestarts = 0;

    DWORD Open(HANDLE parent, std::wstring_view name, ACCESS_MASK access, UniqueFileHandle& entry) override;
    DWORD Query(HANDLE entry, EntryInfo& info) override;
    DWORD Attributes(HANDLE entry, DWORD& attributes) override;
    DWORD Remove(HANDLE entry) override;
    DWORD SetSecurity(HANDLE entry, SECURITY_INFORMATION what, PSID owner, PACL dacl) override;
    std::optional<std::wstring> RepointRisk(const std::wstring& longPath) override;
    DWORD RmStart(DWORD& session) override;
    DWORD RmRegister(DWORD session, const std::vector<std::wstring>& files) override;
    DWORD RmList(DWORD session, UINT& needed, UINT& count, RM_PROCESS_INFO* records) override;
    void RmStop(DWORD session) override {}
    bool EndProcess(const LockerInfo& locker) override;
    bool StopService(const std::wstring& serviceName) override;
    std::vector<std::wstring> EndProcessesUnder(const std::wstring& folder) override;
    void RestartShell() override { ++ShellRestarts; }
    void Pause(DWORD) override {}

    // A Restart Manager record.
    [[nodiscard]] static RM_PROCESS_INFO Record(DWORD pid, std::wstring_view appName, RM_APP_TYPE type = RmUnknownApp,
                                                std::wstring_view service = {}, uint64_t startTime = 0);

private:
    [[nodiscard]] const Fault* Active(const std::wstring& path) const;
    [[nodiscard]] const Fault* Active(HANDLE entry) const;

    std::unordered_map<HANDLE, std::wstring> paths_;
    std::vector<std::wstring> currentBatch_;
};

// Options with the three rungs of the ladder switched as given.
[[nodiscard]] inline DeleteOptions Rungs(bool ownership, bool lockers, bool schedule) {
    DeleteOptions options;
    options.TakeOwnership = ownership;
    options.CloseLockers = lockers;
    options.ScheduleAtReboot = schedule;
    return options;
}

}  // namespace Vantorel::Core::Testing
