#pragma once
// What the Stubborn files page asks of the system, in one place: the diagnosis, the file-system
// calls of its deletions, how a folder compares names, ending a locking process, the shell and
// Windows restarts. Real() is the product's; a window test replaces single calls it cannot
// have under Wine (the Restart Manager there lists no lockers, no folder says whether it tells
// case apart). Every call runs on a worker.

#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/files/LockerInfo.h"
#include "core/files/DeletionBatch.h"
#include "core/files/NameMatch.h"
#include "core/files/Unlocker.h"
#include "tools/diagnosis/PathDiagnostics.h"
#include "ui/tools/stubborn/StubbornModel.h"

namespace Vantorel::Ui {

struct StubbornEngine {
    std::function<Core::PathDiagnosticReport(const std::wstring& path, std::stop_token stop)> Diagnose;
    // The file-system calls of the deletions (the force delete's); the real ones when null.
    Core::UnlockerSystem* Files = nullptr;
    // How the folder holding a listed path compares names (Windows' own answer).
    std::function<Core::FolderCase(const std::wstring& folder)> CaseOf;
    // Ends a locker only while its id still names the process that was found (image and
    // start time); true when it ended.
    std::function<bool(const Core::LockerInfo& locker)> EndLocker;
    std::function<void(const std::wstring& service)> StopService;
    // A new shell with the signed-in user's normal rights: nothing, or why not.
    std::function<std::optional<std::wstring>()> StartShell;
    // Restarts Windows: nothing, or why not.
    std::function<std::optional<std::wstring>()> RestartWindows;

    [[nodiscard]] static StubbornEngine Real();

    [[nodiscard]] static Core::DeleteOptions OptionsOf(const DeleteSwitches& switches);
    // The deletion of the listed items with the page's switches, through Files.
    [[nodiscard]] std::shared_ptr<const Core::DeletionBatch> Deletion(const DeleteSwitches& switches) const;

    // Ends the lockers that may be ended, in order: a critical one never; one whose process
    // now runs another image, or started later than the one found, is skipped; a hosted
    // service is stopped first. Each ended one gets a log line; an ended Explorer gets a new
    // shell. Nothing, or why the shell did not start again.
    [[nodiscard]] std::optional<std::wstring> CloseLockers(const std::vector<Core::LockerInfo>& lockers) const;
};

}  // namespace Vantorel::Ui
