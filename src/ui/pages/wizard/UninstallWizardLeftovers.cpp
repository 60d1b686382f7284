// The wizard's step 3: the leftover scan, the review, the deletion and the result page.
#include "ui/pages/wizard/UninstallWizard.h"

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/processes/Processes.h"
#include "core/shell/SafeMode.h"
#include "core/base/Settings.h"
#include "core/support/Cancel.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "core/uninstall/Cleaner.h"
#include "core/uninstall/LeftoverScanner.h"
#include "core/uninstall/ProgramInventory.h"
#include "ui/controls/CheckNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/kit/DeletionFlow.h"
#include "ui/pages/review/LeftoverView.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {

// ---- the scan ----

Task<> UninstallWizard::Scan(std::vector<Core::ScanTarget> processed) {
    auto self = shared_from_this();
    stage_ = WizardStage::Scanning;
    SetSubtitle(L::T(L"Step 3 of 3 \u2014 leftovers"));
    SetWaitButtons(false, true);

    const auto mode = static_cast<Core::ScanMode>(WizardFlow::ScanModeOf(Core::Settings::ScanMode));
    const std::wstring prefix = L::T(L"Scanning: ");
    std::vector<Core::Leftover> found;
    // The window's close stops the scan.
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Scanning registry and disk for leftovers..."), open_.Watched(), StopToken(),
        [&](std::stop_token token, OperationProgress& progress) {
            const Core::ProgramList others = Core::ProgramInventory::Load(true, true);
            Core::LeftoverScanner scanner(mode, [&](const std::wstring& text) { progress.Report(prefix + text); }, token);
            found = scanner.Scan(processed, others);
        });
    if (end == OperationEnd::Detached || !IsOpen()) co_return;
    if (end == OperationEnd::Failed) {
        const std::exception_ptr failure = bar_.Op().Failure();
        Core::AppLog::Write(L"Scan error: " + Core::ExceptionText(failure));
        co_await Kit::Error(Hwnd(), L::T(L"Scan failed"), Core::ExceptionMessage(failure));
        // Closed meanwhile (its owner too, which takes the wizard with it): no review to show.
        if (!IsOpen()) co_return;
    }
    if (end != OperationEnd::Finished) found.clear();
    *found_ = std::move(found);
    ShowLeftovers();
}

// ---- the review ----

void UninstallWizard::ShowLeftovers() {
    stage_ = WizardStage::Review;
    continueButton_ = nullptr;
    stopButton_ = nullptr;
    if (found_->empty()) {
        ShowNothingFound();
        return;
    }
    auto view = std::make_unique<LeftoverView>(found_);
    view->id = L"wizard.review";

    auto recycle = std::make_unique<CheckNode>(L::T(L"Move files and folders to the Recycle Bin"));
    recycle->id = L"wizard.recycle";
    recycle->SetChecked(Core::Settings::RecycleBin);
    recycleBox_ = recycle.get();
    auto closeLocked = std::make_unique<CheckNode>(L::T(L"Close programs that keep files locked"));
    closeLocked->id = L"wizard.closeLocked";
    closeLocked->SetChecked(closeLocked_);
    closeLocked->onChanged = [this](CheckState state) { closeLocked_ = state == CheckState::Checked; };

    auto summary = Kit::Text(L"", 14, 600, Key::Text, false);
    summary->id = L"wizard.summary";
    NodeRef<TextNode> summaryRef(summary.get());
    const auto recount = [this, summaryRef] {
        if (TextNode* text = summaryRef.get())
            text->SetText(WizardFlow::ReviewSummary(found_->size(), WizardFlow::SelectedItems(*found_).size()));
    };
    recount();
    selectionChanged_ = view->SelectionChanged.Subscribe([recount] { recount(); });

    auto legend =
        Kit::Text(L::T(L"Bold = certainly belongs to the program (preselected). Grey = similar name only, check "
                       L"before deleting. Every registry item is backed up first."),
                  11.5, 400, Key::SubText, true);
    legend->margin = Thick(0, 2, 0, 8);

    auto finish =
        Kit::Btn(L::T(L"Finish without deleting").c_str(), {}, BtnClass::Default, Action(&UninstallWizard::Close), 38);
    finish->id = L"wizard.finish";
    auto remove = Kit::Btn(L::T(L"Delete selected").c_str(), CommonIcons::DeleteItems, BtnClass::Danger,
                           Action([](UninstallWizard& wizard) {
                               if (wizard.stage_ == WizardStage::Review) Fire(wizard.DeleteSelected());
                           }),
                           38);
    remove->id = L"wizard.delete";
    // The keyboard starts in the list, never on the delete button (Enter must not delete).
    ControlNode* focus = &view->List();
    // The two choices wrap under each other where the window is too narrow for them beside
    // the buttons (a single line would run under the buttons' windows).
    auto choices = std::make_unique<WrapNode>(18.0f, 6.0f);
    choices->Add(std::move(recycle));
    choices->Add(std::move(closeLocked));
    choices->va = Align::Center;
    choices->margin = Thick(0, 14, 12, 0);
    auto bottom = Kit::Cols(L"*,Auto", std::move(choices), Buttons(std::move(finish), std::move(remove)));
    // The programs whose uninstaller did not run as asked are still installed: their leftovers
    // are reviewed knowing that.
    auto notes = Kit::V(4);
    AddQueueNotes(*notes, QueueNotes());
    notes->margin = Thick(0, 0, 0, notes->Children().empty() ? 0 : 8);
    SetBody(Kit::Rows(L"Auto,Auto,Auto,*,Auto", std::move(summary), std::move(legend), std::move(notes),
                      std::move(view), std::move(bottom)),
            focus);
}

void UninstallWizard::ShowNothingFound() {
    auto icon = std::make_unique<IconNode>(CommonIcons::Done, 40.0f, Ink::V(Colors::Success));
    icon->ha = Align::Start;
    const std::vector<std::wstring> notes = QueueNotes();
    const bool uninstalled = queue_ && queue_->EveryProgramUninstalled();
    auto text = Kit::Text(WizardFlow::NothingFoundText(!notes.empty(), uninstalled), 15, 600, Key::Text, true);
    text->id = L"wizard.nothingFound";
    // The run's ending is heard as it appears, as the deletion's result is.
    text->alert = true;
    auto lines = Kit::V(10, std::move(icon), std::move(text));
    AddQueueNotes(*lines, notes);
    auto close = Kit::Btn(L::T(L"Close").c_str(), {}, BtnClass::Accent, Action(&UninstallWizard::Close), 38);
    close->id = L"wizard.close";
    ButtonNode* focus = close.get();
    SetBody(
        Kit::Rows(L"*,Auto", Kit::Card(std::move(lines), 30), Buttons(std::move(close))),
        focus);
}

Task<> UninstallWizard::DeleteSelected() {
    auto self = shared_from_this();
    std::vector<Core::Leftover> selected = WizardFlow::SelectedItems(*found_);
    if (selected.empty()) {
        Close();
        co_return;
    }
    if (WizardFlow::NeedsWeakConfirm(selected)) {
        const bool confirmed = co_await Kit::Confirm(Hwnd(), L::T(L"Delete weak matches?"),
                                                     L::T(L"Some selected items were matched only by a similar name. "
                                                          L"Make sure they do not belong to another program."),
                                                     L::T(L"Delete"), true);
        if (!confirmed || !IsOpen() || stage_ != WizardStage::Review) co_return;
    }
    const CheckNode* recycle = recycleBox_.get();
    Core::Settings::RecycleBin = recycle && recycle->Checked();
    Core::Settings::Save();
    co_await Delete(std::move(selected), Core::Settings::RecycleBin, closeLocked_);
}

// ---- the deletion and the result ----

void UninstallWizard::ShowDeleting() {
    bar_.SetText(L"");
    auto status = bar_.Status(12, 400, false);
    status->id = L"wizard.status";
    auto progress = bar_.Progress(true);
    SetBody(
        Kit::V(10, Kit::Text(L::T(L"Deleting..."), 14, 600, Key::Text, true), std::move(progress), std::move(status)));
}

Task<> UninstallWizard::Delete(std::vector<Core::Leftover> items, bool recycle, bool force) {
    auto self = shared_from_this();
    stage_ = WizardStage::Deleting;
    ShowDeleting();
    const std::wstring title = title_;
    const std::stop_token unstoppable;  // a deletion runs to its end: its backup is made first
    // What the Recycle Bin does not take is asked about over the wizard, once, near the end.
    const Core::PermanentQuestion askPermanent = PermanentQuestionFromWorker(
        [weak = weak_from_this()] {
            const auto wizard = weak.lock();
            return wizard ? wizard->Hwnd() : nullptr;
        },
        open_.Watched());
    Core::CleanReport result;
    const OperationEnd end = co_await bar_.Run(
        L"", open_.Watched(), unstoppable, [&](std::stop_token, OperationProgress& progress) {
            if (CleanerHook) {
                result = CleanerHook(items, recycle, force);
                return;
            }
            result = Core::Cleaner::Execute(
                items, title, recycle, force, [&](const std::wstring& text) { progress.Report(text); }, askPermanent);
        });
    const std::exception_ptr failure = bar_.Op().Failure();
    if (end == OperationEnd::Detached || !IsOpen()) {
        // The window went (its owner with it) while the cleaner ran: its tree is not built
        // again; a failure still reaches the error funnel.
        if (failure) Dispatcher::ReportUiError(failure);
        co_return;
    }
    if (failure) {
        // The cleaner fails before it removes anything (its backup could not be made): back to
        // the review with the same ticks, so the user can try again or leave; the error itself
        // goes to the program's error handler, which logs and shows it.
        ShowLeftovers();
        Dispatcher::ReportUiError(failure);
        co_return;
    }
    ShowResult(result);
}

void UninstallWizard::ShowResult(const Core::CleanReport& report) {
    stage_ = WizardStage::Result;
    SetSubtitle(L::T(L"Finished"));
    const WizardResult result = WizardFlow::Compose(report, QueueNotes());

    auto icon = std::make_unique<IconNode>(result.clean ? CommonIcons::Done : Kit::WarningIcon, 28.0f,
                                           Ink::V(result.clean ? Colors::Success : Colors::Warn));
    icon->va = Align::Center;
    auto headline = Kit::Text(result.headline, 16, 600, Key::Text, true);
    headline->id = L"wizard.headline";
    auto counts = Kit::Text(result.counts, 13, 400, Key::Text, false);
    counts->id = L"wizard.counts";
    // The result is heard as it appears, wherever the focus lands.
    headline->alert = counts->alert = true;
    auto lines = Kit::V(8, Kit::H(10, std::move(icon), std::move(headline)), std::move(counts));
    if (!result.closed.empty()) {
        auto closed = Kit::Text(result.closed, 12, 400, Key::SubText, true);
        closed->id = L"wizard.closed";
        lines->Add(std::move(closed));
    }
    for (size_t i = 0; i < result.errors.size(); ++i) {
        auto error = Kit::Text(result.errors[i], 11.5, 400, Key::SubText, true);
        error->id = L"wizard.error" + std::to_wstring(i);
        lines->Add(std::move(error));
    }
    if (!result.alreadyGone.empty()) {
        auto gone = Kit::Text(result.alreadyGone, 12, 400, Key::SubText, true);
        gone->id = L"wizard.alreadyGone";
        lines->Add(std::move(gone));
    }
    if (!result.notRecycled.empty()) {
        auto heading = Kit::Text(result.notRecycled, 12, 400, Key::Text, true);
        heading->id = L"wizard.notRecycled";
        lines->Add(std::move(heading));
        for (const std::wstring& item : result.notRecycledItems)
            lines->Add(Kit::Text(item, 11.5, 400, Key::SubText, true));
    }
    AddQueueNotes(*lines, result.queueNotes);
    if (result.scheduled) {
        auto badge =
            Kit::Badge(L::T(L"Some files are in use and will be deleted when Windows restarts."), Colors::Warn);
        badge->ha = Align::Start;
        badge->id = L"wizard.restartBadge";
        lines->Add(std::move(badge));
    }
    auto backup = Kit::Text(result.backup, 11.5, 400, Key::SubText, true);
    backup->id = L"wizard.backup";
    lines->Add(std::move(backup));

    const std::wstring folder = report.BackupFolder;
    auto openBackup = Kit::Btn(
        L::T(L"Open backup").c_str(), CommonIcons::Folder, BtnClass::Default,
        [folder] { Core::Processes::ShowInExplorer(folder); }, 38);
    openBackup->id = L"wizard.openBackup";
    std::unique_ptr<ButtonNode> restart;
    if (result.scheduled) {
        restart = Kit::Btn(
            L::T(L"Restart now").c_str(), CommonIcons::Restart, BtnClass::Warn,
            Action([](UninstallWizard& wizard) { Fire(wizard.RestartNow()); }), 38);
        restart->id = L"wizard.restart";
    }
    auto close = Kit::Btn(L::T(L"Close").c_str(), {}, BtnClass::Accent, Action(&UninstallWizard::Close), 38);
    close->id = L"wizard.close";
    ButtonNode* focus = close.get();
    SetBody(Kit::Rows(L"*,Auto", Kit::Card(std::make_unique<ScrollNode>(std::move(lines)), 18),
                      Buttons(std::move(openBackup), std::move(restart), std::move(close))),
            focus);
}

std::vector<std::wstring> UninstallWizard::QueueNotes() const {
    return queue_ ? queue_->Notes() : std::vector<std::wstring>{};
}

void UninstallWizard::AddQueueNotes(StackNode& lines, const std::vector<std::wstring>& notes) {
    for (size_t i = 0; i < notes.size(); ++i) {
        auto note = Kit::Text(notes[i], 12.5, 400, Key::SubText, true);
        note->id = L"wizard.queueNote" + std::to_wstring(i);
        lines.Add(std::move(note));
    }
}

Task<> UninstallWizard::RestartNow() {
    auto self = shared_from_this();
    // The tool runs off the UI thread: the window stays responsive while Windows takes its
    // five seconds. A refusal (no shutdown right, a restart already pending) must be said:
    // the queued deletions wait for a restart the user now believes is under way.
    const std::optional<std::wstring> failed = co_await Worker([] { return Core::SafeMode::Restart(); });
    if (!failed || !IsOpen()) co_return;
    co_await Kit::Error(Hwnd(), L::T(L"Windows did not restart"), *failed);
}

}  // namespace Vantorel::Ui
