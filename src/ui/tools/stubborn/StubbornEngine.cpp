#include "ui/tools/stubborn/StubbornEngine.h"

#include "core/base/AppLog.h"
#include "core/files/UnlockerSystem.h"
#include "core/processes/Processes.h"
#include "core/processes/ServiceTools.h"
#include "core/safety/Safety.h"
#include "core/shell/SafeMode.h"
#include "core/support/Text.h"
#include "core/processes/ExplorerRestart.h"

namespace Vantorel::Ui {

StubbornEngine StubbornEngine::Real() {
    StubbornEngine engine;
    engine.Diagnose = [](const std::wstring& path, std::stop_token stop) {
        return Core::PathDiagnostics::Scan(path, std::move(stop), {}, StubbornModel::MaxEntries);
    };
    engine.CheckPath = [](const std::wstring& path) { return Core::Safety::CheckPath(path, false, true); };
    engine.Delete = [](const std::wstring& path, const Core::DeleteOptions& options) {
        return Core::Unlocker::Delete(path, options);
    };
    engine.EndLocker = [](const Core::LockerInfo& locker) {
        return Core::RealUnlockerSystem::Instance().EndProcess(locker);
    };
    engine.StopService = [](const std::wstring& service) { (void)Core::ServiceTools::Stop(service); };
    engine.StartShell = [] { return Core::ExplorerRestart::StartNew(); };
    engine.RestartWindows = [] { return Core::SafeMode::Restart(); };
    return engine;
}

Core::DeleteOptions StubbornEngine::OptionsOf(const DeleteSwitches& switches) {
    Core::DeleteOptions options;
    options.TakeOwnership = switches.takeOwnership;
    options.CloseLockers = switches.closeLockers;
    options.ScheduleAtReboot = switches.scheduleAtReboot;
    options.AllowDrivers = switches.allowDrivers;
    options.AllowTempAndOld = switches.allowTempAndOld;
    return options;
}

DeleteOutcome StubbornEngine::OutcomeOf(const Core::DeleteResult& result) {
    DeleteOutcome outcome;
    outcome.message = result.Message.value_or(L"");
    switch (result.Status) {
        case Core::DeleteStatus::Deleted: outcome.end = DeleteEnd::Deleted; break;
        case Core::DeleteStatus::NotFound: outcome.end = DeleteEnd::NotFound; break;
        case Core::DeleteStatus::ScheduledReboot: outcome.end = DeleteEnd::AtRestart; break;
        case Core::DeleteStatus::Refused: outcome.end = DeleteEnd::Refused; break;
        case Core::DeleteStatus::Failed: outcome.end = DeleteEnd::Failed; break;
    }
    return outcome;
}

std::optional<std::wstring> StubbornEngine::CloseLockers(const std::vector<Core::LockerInfo>& lockers) const {
    bool shellEnded = false;
    for (const Core::LockerInfo& locker : lockers) {
        if (locker.Critical) continue;
        if (locker.ImagePath) {
            const auto now = Core::Processes::ImagePath(static_cast<uint32_t>(locker.Pid));
            if (!now || !Core::Text::IEquals(*now, *locker.ImagePath)) continue;
        }
        if (!locker.ServiceName.empty()) StopService(locker.ServiceName);
        if (!EndLocker(locker)) continue;
        Core::AppLog::Write(StubbornModel::ClosedLogLine(locker));
        shellEnded |= Core::ExplorerRestart::IsExplorer(locker.Name);
    }
    if (!shellEnded) return std::nullopt;
    return StartShell();
}

}  // namespace Vantorel::Ui
