#include "ui/tools/stubborn/StubbornEngine.h"

#include "core/base/AppLog.h"
#include "core/files/UnlockerSystem.h"
#include "core/processes/Processes.h"
#include "core/processes/ServiceTools.h"
#include "core/shell/SafeMode.h"
#include "core/support/Text.h"
#include "core/processes/ExplorerRestart.h"

namespace Vantorel::Ui {

StubbornEngine StubbornEngine::Real() {
    StubbornEngine engine;
    engine.Diagnose = [](const std::wstring& path, std::stop_token stop) {
        return Core::PathDiagnostics::Scan(path, std::move(stop), {}, StubbornModel::MaxEntries);
    };
    engine.CaseOf = [](const std::wstring& folder) { return Core::FolderCaseOf(folder); };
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

std::shared_ptr<const Core::DeletionBatch> StubbornEngine::Deletion(const DeleteSwitches& switches) const {
    Core::DeletionBatch::Request request(Core::DeletionRoute::Permanent, OptionsOf(switches), L"Stubborn delete");
    return std::make_shared<const Core::DeletionBatch>(std::move(request),
                                                       Files ? *Files : Core::RealUnlockerSystem::Instance(),
                                                       Core::Native::ShellDelete::Real());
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
