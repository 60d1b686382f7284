#pragma once
// The uninstall wizard: a modal window that takes one or more programs through their own
// uninstallers (step 1 options, step 2 the queue), then scans for what they left, lets the
// user review it and deletes the chosen items through the cleaner (step 3 and the result).
// Its rules live in WizardFlow; this class shows them and runs the engines on workers.
//
//   co_await UninstallWizard::Run(owner, entries, scanOnly);  // finishes when it has closed
//   co_await AppState::ReloadAsync();                         // the caller reloads the list
//
// UI thread only. The wizard keeps itself alive while its window is open, and its running
// steps keep it alive after a close: they notice the close at their next resume and stop.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <vector>

#include "core/uninstall/CleanReport.h"
#include "core/uninstall/Leftover.h"
#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ScanTarget.h"
#include "ui/kit/Kit.h"
#include "ui/kit/OperationBar.h"
#include "ui/layout/NodeRef.h"
#include "ui/layout/Panels.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/wizard/WizardFlow.h"
#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

class ButtonNode;
class CheckNode;
class ComboNode;
class ControlNode;

class UninstallWizard final : public Window {
public:
    // One scan target per entry, in order (a bundled program's target also takes its family's
    // traces, minus what the programs that stay still use); the title is the one program's
    // name or "{0} programs". The targets are built on a worker (their install folders are
    // looked for on the disk); nothing opens when the owner closed meanwhile. Finishes when
    // the wizard has closed.
    [[nodiscard]] static Task<> Run(HWND owner, std::vector<std::shared_ptr<Core::ProgramEntry>> entries,
                                    bool scanOnly);
    // The wizard over targets the caller built itself. Finishes when the wizard has closed.
    [[nodiscard]] static Task<> RunTargets(HWND owner, std::vector<Core::ScanTarget> targets, std::wstring title,
                                           bool scanOnly);
    // Creates the wizard and shows step 1, modal to the owner.
    [[nodiscard]] static std::shared_ptr<UninstallWizard> Open(HWND owner, std::vector<Core::ScanTarget> targets,
                                                               std::wstring title, bool scanOnly);
    // Tests reach each wizard here as it opens.
    static inline std::function<void(const std::shared_ptr<UninstallWizard>&)> OpenedHook;
    // Tests stand in for the cleaner here, only for what Wine cannot produce: a file that must
    // wait for the restart (Wine has no access lists, so the cleaner can never prove that no
    // other user could swap the file meanwhile, and refuses to queue it).
    static inline std::function<Core::CleanReport(const std::vector<Core::Leftover>& items, bool recycle, bool force)>
        CleanerHook;

    UninstallWizard(std::vector<Core::ScanTarget> targets, std::wstring title, bool scanOnly);

    [[nodiscard]] WizardStage Stage() const noexcept { return stage_; }
    // A worker still looks for an uninstaller: step 1 says so and waits with its Start button.
    [[nodiscard]] bool CheckingUninstallers() const;
    // The leftovers of the last scan, with the user's ticks.
    [[nodiscard]] const std::vector<Core::Leftover>& Found() const noexcept { return *found_; }

protected:
    void OnDestroyed() override;

private:
    void BuildFrame();
    // The question before a close during an uninstaller wait; closes when the user says so.
    [[nodiscard]] Task<> AskToClose();
    // Between two steps of the queue: while the close question is open nothing further starts,
    // whatever ended meanwhile; the answer decides. False when the wizard closed.
    [[nodiscard]] Task<bool> HoldForCloseAnswer();
    // ---- step 1 and step 2 (UninstallWizard.cpp) ----
    void ShowOptions();
    [[nodiscard]] NodePtr ProgramList() const;
    [[nodiscard]] Task<> Start();
    // Whether target `index` runs its uninstaller: it has a registration whose uninstaller a
    // worker found (one still looked for counts as found until the answer comes).
    [[nodiscard]] bool RunsUninstaller(size_t index) const;
    // Asks the workers for the uninstallers not known yet, then shows step 1 again with the
    // answers (and the choices made meanwhile).
    [[nodiscard]] Task<> CheckUninstallersAsync();
    void DecideLeftoversOnly();
    [[nodiscard]] Task<bool> CreateRestorePoint();
    [[nodiscard]] Task<> RunQueue(bool silent);
    void ShowQueueLayout();
    void Apply(const QueueUpdate& update);
    void AddLog(const WizardLine& line);
    void SetStatus(std::wstring text);
    void SetWaitButtons(bool waiting, bool stopRequested);
    void OnStop();
    // ---- step 3 and the result (UninstallWizardLeftovers.cpp) ----
    [[nodiscard]] Task<> Scan(std::vector<Core::ScanTarget> processed);
    void ShowLeftovers();
    void ShowNothingFound();
    [[nodiscard]] Task<> DeleteSelected();
    [[nodiscard]] Task<> Delete(std::vector<Core::Leftover> items, bool recycle, bool force);
    void ShowDeleting();
    void ShowResult(const Core::CleanReport& report);
    // What the queue says about the programs whose uninstaller did not run as asked.
    [[nodiscard]] std::vector<std::wstring> QueueNotes() const;
    static void AddQueueNotes(StackNode& lines, const std::vector<std::wstring>& notes);
    [[nodiscard]] Task<> RestartNow();

    // The buttons of a step: right-aligned, 8 apart; null entries skipped.
    template <class... B>
    [[nodiscard]] static std::unique_ptr<StackNode> Buttons(B&&... buttons);
    void SetBody(NodePtr content, ControlNode* focus = nullptr);
    // A button's action on this wizard, run only while the wizard still exists.
    [[nodiscard]] std::function<void()> Action(std::function<void(UninstallWizard&)> action);
    void SetSubtitle(std::wstring text);

    std::vector<Core::ScanTarget> targets_;
    std::wstring title_;
    bool scanOnly_;
    // Per target: whether its uninstaller is missing; nothing while a worker looks for it.
    std::vector<std::optional<bool>> missing_;
    bool leftoversOnly_ = false;
    WizardStage stage_ = WizardStage::Options;

    // The frame: the step line and the host of the current step.
    NodeRef<TextNode> subtitle_;
    NodeRef<BoxNode> body_;
    // Step 1.
    NodeRef<CheckNode> restorePointBox_, silentBox_;
    NodeRef<ComboNode> scanModeBox_;
    // The status line and progress bar of step 2, the scan and the deletion; every worker
    // runs through it. `open_` ends when the window is destroyed.
    OperationBar bar_;
    LifeToken open_;
    // Step 2 (gone once step 3 shows the review).
    NodeRef<StackNode> log_;
    NodeRef<ButtonNode> continueButton_, stopButton_;
    std::map<size_t, NodeRef<TextNode>> queueStatus_;  // by target index, only for a batch
    std::optional<UninstallQueue> queue_;              // from the start of step 2

    // Ends an uninstaller wait: "continue", "stop remaining" and the window's close.
    std::stop_source waitCancel_;
    // Shared with the review list, which ticks its items in place.
    std::shared_ptr<std::vector<Core::Leftover>> found_ = std::make_shared<std::vector<Core::Leftover>>();
    NodeRef<CheckNode> recycleBox_;
    bool closeLocked_ = true;  // the review's choice, kept when the review is shown again
    // Set while the close question is open; signalled once it is answered.
    std::optional<Signal<>> closeAnswered_;
    Core::Subscription selectionChanged_;
};

template <class... B>
std::unique_ptr<StackNode> UninstallWizard::Buttons(B&&... buttons) {
    auto row = Kit::H(8, std::forward<B>(buttons)...);
    row->ha = Align::End;
    row->margin = Thick(0, 14, 0, 0);
    return row;
}

}  // namespace Vantorel::Ui
