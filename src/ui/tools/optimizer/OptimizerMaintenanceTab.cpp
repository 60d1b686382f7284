#include "ui/tools/optimizer/OptimizerMaintenanceTab.h"

#include <functional>
#include <utility>
#include <vector>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/LocalTime.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/ExceptionText.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "tools/maintenance/SystemMaintenance.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/Kit.h"
#include "ui/tools/optimizer/OptimizerBanner.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
std::wstring TimeNow() { return Core::Invariant::Format(Core::LocalTime::Now(), L"HH:mm:ss"); }
}  // namespace

OptimizerMaintenanceTab::OptimizerMaintenanceTab(Page& page) : PagePartOf(page) {
    std::vector<ButtonNode*> commands;
    auto tool = [&](const wchar_t* text, const wchar_t* id, std::wstring_view icon, BtnClass cls,
                    std::function<void()> action) {
        auto button = Kit::Btn(L::T(text).c_str(), icon, cls, std::move(action), 34);
        button->id = id;
        commands.push_back(button.get());
        return button;
    };
    auto run = [this](MaintCommand command) {
        return Bound([command](OptimizerMaintenanceTab& tab) { Fire(tab.RunAsync(command)); });
    };
    auto card = [](const wchar_t* title, const wchar_t* description, NodePtr control) {
        auto texts = Kit::V(2, Kit::Text(L::T(title), 13.5, 600, Key::Text, true),
                            Kit::Text(L::T(description), 12, 400, Key::SubText, true));
        texts->margin = {0, 0, 12, 0};
        control->va = Align::Center;
        return Kit::Card(Kit::Cols(L"*,Auto", std::move(texts), std::move(control)), 12);
    };
    auto launcher = [](const wchar_t* text, const wchar_t* id, const wchar_t* program, const wchar_t* arguments) {
        auto button = Kit::Btn(L::T(text).c_str(), CommonIcons::Program, BtnClass::Ghost, [program, arguments] {
            (void)Core::Processes::OpenShell(Core::PathUtil::System32() + L"\\" + program, arguments);
        }, 30);
        button->id = id;
        return button;
    };

    auto explorer = tool(L"Restart Explorer", L"maint.explorer", CommonIcons::Program, BtnClass::Default,
                         Bound([](OptimizerMaintenanceTab& tab) { Fire(tab.RestartExplorerAsync()); }));
    restart_.DisableWhileBusy(explorer.get());
    auto list = Kit::V(
        8,
        card(L"Optimize SSD drives (TRIM)",
             L"Detects SSD physical disks and runs Windows ReTrim (never defragments SSDs). Keeps SSD write performance healthy.",
             tool(L"Run SSD TRIM", L"maint.trim", CommonIcons::Done, BtnClass::Accent, run(MaintCommand::SsdTrim))),
        card(L"System File Checker (sfc /scannow)",
             L"Scans protected Windows system files and repairs corrupted ones automatically (may take several minutes).",
             tool(L"Run SFC", L"maint.sfc", CommonIcons::ShieldAlert, BtnClass::Default, run(MaintCommand::Sfc))),
        card(L"Repair Windows image (DISM RestoreHealth)",
             L"Uses DISM to repair the Windows component store before or after running SFC.",
             tool(L"Run DISM", L"maint.dism", CommonIcons::Database, BtnClass::Default, run(MaintCommand::Dism))),
        card(L"Network & Shell quick fixes",
             L"Flush the DNS resolver cache, reset Winsock (reboot needed), or restart Windows Explorer when the taskbar "
             L"freezes.",
             Kit::H(6, tool(L"Flush DNS", L"maint.flushDns", CommonIcons::Refresh, BtnClass::Default, run(MaintCommand::FlushDns)),
                    tool(L"Reset Winsock", L"maint.winsock", CommonIcons::Restart, BtnClass::Warn,
                         run(MaintCommand::ResetWinsock)),
                    std::move(explorer))),
        Kit::Card(Kit::V(6, Kit::Text(L::T(L"Windows built-in tools"), 13, 600, Key::Text, false),
                         Kit::H(6, launcher(L"Disk Cleanup", L"maint.tool0", L"cleanmgr.exe", L""),
                                launcher(L"Performance Options", L"maint.tool1", L"SystemPropertiesPerformance.exe", L""),
                                launcher(L"System Protection", L"maint.tool2", L"SystemPropertiesProtection.exe", L""),
                                launcher(L"Services", L"maint.tool3", L"mmc.exe", L"services.msc"))),
                  12));
    for (ButtonNode* command : commands) bar_.DisableWhileBusy(command);

    auto log = std::make_unique<LogBoxNode>(TextStyle{11.5f, 400, true}, true);
    log->id = L"maint.log";
    log->accessibleName = L::T(L"Tool output");
    log->minH = 130;
    log_ = log.get();
    auto status = bar_.Status();
    status->id = L"maint.status";
    auto stop = bar_.StopButton();
    stop->id = L"maint.stop";
    auto progress = bar_.Progress();
    progress->margin = {0, 6, 0, 6};
    auto logCard = Kit::Card(Kit::Rows(L"Auto,Auto,*", Kit::Cols(L"*,Auto", std::move(status), std::move(stop)),
                                       std::move(progress), std::move(log)),
                             12);
    logCard->margin = {0, 10, 0, 0};

    SetView(Kit::Rows(L"Auto,1.3*,0.9*",
                      OptimizerBanner(L::T(L"Built-in Windows maintenance and repair utilities. Nothing runs automatically \u2014 "
                                           L"click a tool to run it and inspect live output below.")),
                      std::make_unique<ScrollNode>(std::move(list)), std::move(logCard)));
}

void OptimizerMaintenanceTab::Clear() {
    log_->Clear();
    bar_.SetText({});
}

void OptimizerMaintenanceTab::WindowClosed() { bar_.Stop(); }

Task<> OptimizerMaintenanceTab::RunAsync(MaintCommand command) {
    if (bar_.Busy()) co_return;
    const auto page = Hold();
    if (command == MaintCommand::ResetWinsock) {
        const bool confirmed = co_await Kit::Confirm(
            Owner(), L::T(L"Reset Winsock"),
            L::T(L"Reset the Windows network socket catalog (netsh winsock reset)? A restart is recommended afterwards."),
            L::T(L"Continue"), true);
        if (!page || !confirmed || bar_.Busy()) co_return;
    }
    log_->AppendLine(MaintenanceModel::Header(command, TimeNow()));
    // Lines reach the log in the order the tool wrote them, through the UI queue; the run's end
    // is queued after them.
    const auto show = Bound([](OptimizerMaintenanceTab& tab, const std::wstring& line) { tab.log_->AppendLine(line); });
    const auto append = [&show](const std::wstring& line) {
        Kit::Ui([show, shown = MaintenanceModel::ToolLine(line)] { show(shown); });
    };
    int32_t exitCode = -1;
    const OperationEnd end = co_await bar_.Run(
        MaintenanceModel::Running(command), AttachedWatch(), StopToken(), [&](std::stop_token stop, OperationProgress&) {
            switch (command) {
                case MaintCommand::SsdTrim: exitCode = Core::SystemMaintenance::RunSsdTrim(append, stop); break;
                case MaintCommand::Sfc: exitCode = Core::SystemMaintenance::RunSfc(append, stop); break;
                case MaintCommand::Dism: exitCode = Core::SystemMaintenance::RunDismRestoreHealth(append, stop); break;
                case MaintCommand::FlushDns: exitCode = Core::SystemMaintenance::FlushDns(append, stop); break;
                case MaintCommand::ResetWinsock: exitCode = Core::SystemMaintenance::ResetWinsock(append, stop); break;
            }
        });
    if (!page || end == OperationEnd::Refused || end == OperationEnd::Detached) co_return;
    MaintEnd ended;
    if (end == OperationEnd::Finished)
        ended = MaintenanceModel::Exited(command, exitCode);
    else if (end == OperationEnd::Stopped)
        ended = MaintenanceModel::Stopped(command);
    else
        ended = MaintenanceModel::Threw(command, Core::ExceptionMessage(bar_.Op().Failure()));
    bar_.SetText(ended.status);
    log_->AppendLine(ended.logLine);
    Core::AppLog::Write(L"Maintenance: " + Core::Text::OneLine(ended.status));
}

Task<> OptimizerMaintenanceTab::RestartExplorerAsync() {
    const auto page = Hold();
    const auto restart = co_await RestartExplorerOnce();
    if (page && restart) log_->AppendLine(MaintenanceModel::ExplorerRestarted(TimeNow(), *restart));
}

Task<std::optional<std::optional<std::wstring>>> OptimizerMaintenanceTab::RestartExplorerOnce() {
    const std::optional<OperationFlow> flow = restart_.Begin();
    if (!flow) co_return std::nullopt;
    std::optional<std::wstring> refusal = co_await Worker([] { return Core::SystemMaintenance::RestartExplorer(); });
    co_return std::optional<std::optional<std::wstring>>(std::move(refusal));
}

}  // namespace Vantorel::Ui
