#pragma once
// The "Maintenance" tab of the Windows optimizer: Windows' repair tools (SystemMaintenance) run
// one at a time on a worker under the tab's operation bar, their output live in a log; the
// launchers of Windows' own tools; and the Explorer restart, which the System tweaks tab asks
// for too. The rules live in MaintenanceModel. UI thread only.

#include <optional>
#include <string>

#include "ui/kit/OperationBar.h"
#include "ui/pages/PagePart.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/MaintenanceModel.h"

namespace Vantorel::Ui {
class LogBoxNode;

class OptimizerMaintenanceTab final : public PagePartOf<OptimizerMaintenanceTab> {
public:
    explicit OptimizerMaintenanceTab(Page& page);

    // ---- what the tab shows (tests read it) ----
    [[nodiscard]] LogBoxNode& Log() const { return *log_; }
    [[nodiscard]] OperationBar& Bar() { return bar_; }

    // ---- what the page, the buttons and the other tabs ask ----
    // One repair command with its output in the log; Reset Winsock asks first.
    [[nodiscard]] Task<> RunAsync(MaintCommand command);
    // "Restart Explorer": the restart, and what it said in the log.
    [[nodiscard]] Task<> RestartExplorerAsync();
    // Restarts Windows Explorer, one restart at a time whoever asks (this tab's button, a
    // tweak that needs it): nothing, doing nothing, while one runs; else what the restart said
    // (nothing when it restarted, else why not).
    [[nodiscard]] Task<std::optional<std::optional<std::wstring>>> RestartExplorerOnce();
    // Refresh: the log and the status start afresh (a running command goes on).
    void Clear();
    // The main window closes: the running command is ended.
    void WindowClosed();

private:
    OperationBar bar_;
    LogBoxNode* log_ = nullptr;
    // The restart is an operation of its own without a bar: it has nothing to stop (stopped
    // between ending the shell and starting the new one, it would leave the user without a
    // taskbar) and no progress to show, and a tweak's restart must neither wait for nor be
    // refused by a repair tool that runs on the bar for many minutes.
    Operation restart_;
};

}  // namespace Vantorel::Ui
