// The wizard's window, step 1 (options) and step 2 (the uninstaller queue).
#include "ui/pages/wizard/UninstallWizard.h"

#include <algorithm>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/shell/RestorePoint.h"
#include "core/base/Settings.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "core/uninstall/Bundleware.h"
#include "core/uninstall/UninstallRunner.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/Surface.h"
#include "ui/pages/UninstallerChecks.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

// A card around a scroll viewer that is at most `maxHeight` high (unbounded when 0).
NodePtr ScrollCard(NodePtr content, float padding, float maxHeight) {
    auto scroll = std::make_unique<ScrollNode>(std::move(content));
    if (maxHeight > 0) scroll->maxH = maxHeight;
    return Kit::Card(std::move(scroll), padding);
}
}  // namespace

// ---- entry points ----

Task<> UninstallWizard::Run(HWND owner, std::vector<std::shared_ptr<Core::ProgramEntry>> entries, bool scanOnly) {
    // The programs that stay keep a bundle family's shared traces out of the targets.
    std::vector<std::shared_ptr<Core::ProgramEntry>> staying;
    if (const AppState::Snapshot installed = AppState::Programs()) {
        for (const auto& program : *installed) {
            const bool leaving = std::any_of(entries.begin(), entries.end(), [&](const auto& entry) {
                return program && entry && program->IsSameRegistration(*entry);
            });
            if (program && !leaving) staying.push_back(program);
        }
    }
    const auto step = Core::Bundleware::ApplyStep(std::move(staying));
    std::vector<std::wstring> names;
    for (const auto& entry : entries)
        if (entry) names.push_back(entry->DisplayName);
    // A target's install folders are looked for on the disk, where a share that stopped
    // answering would hold the window: the targets are built on a worker before step 1 shows.
    std::vector<Core::ScanTarget> targets = co_await Worker([&] {
        std::vector<Core::ScanTarget> built;
        for (const auto& entry : entries)
            if (entry) built.push_back(Core::ScanTarget::FromEntry(entry, step));
        return built;
    });
    if (owner && !::IsWindow(owner)) co_return;  // the window it was asked from closed meanwhile
    std::wstring title = WizardFlow::ProgramsTitle(names);
    co_await RunTargets(owner, std::move(targets), std::move(title), scanOnly);
}

Task<> UninstallWizard::RunTargets(HWND owner, std::vector<Core::ScanTarget> targets, std::wstring title,
                                   bool scanOnly) {
    const std::shared_ptr<UninstallWizard> wizard = Open(owner, std::move(targets), std::move(title), scanOnly);
    co_await wizard->WaitClosed();
}

std::shared_ptr<UninstallWizard> UninstallWizard::Open(HWND owner, std::vector<Core::ScanTarget> targets,
                                                       std::wstring title, bool scanOnly) {
    auto wizard = std::make_shared<UninstallWizard>(std::move(targets), std::move(title), scanOnly);
    Window::Options options;
    options.title = WizardFlow::WindowTitle(Core::Text::Shown(wizard->title_));
    options.width = 920;
    options.height = 660;
    options.minWidth = 720;
    options.minHeight = 480;
    options.owner = owner;
    options.modal = owner != nullptr;
    options.escapeCloses = true;
    wizard->Create(options);
    // Read as a dialog: its title, then the step it is on.
    wizard->DescribeAsDialog([w = wizard.get()] {
        const TextNode* step = w->subtitle_.get();
        return step ? step->Text() : std::wstring();
    });
    try {
        wizard->BuildFrame();
        wizard->ShowOptions();
        // The first step is read with the dialog as it opens; each later one is heard as it
        // comes, wherever the focus is.
        if (TextNode* step = wizard->subtitle_.get()) step->alert = true;
        wizard->Show();
    } catch (...) {
        // A half-built wizard must not stay behind, hidden, holding its owner disabled.
        wizard->Destroy();
        throw;
    }
    if (wizard->CheckingUninstallers()) Fire(wizard->CheckUninstallersAsync());
    if (OpenedHook) OpenedHook(wizard);
    return wizard;
}

UninstallWizard::UninstallWizard(std::vector<Core::ScanTarget> targets, std::wstring title, bool scanOnly)
    : targets_(std::move(targets)), title_(std::move(title)), scanOnly_(scanOnly) {
    // What the Installed programs page's workers already found; the rest is asked for once
    // the window shows (the UI thread never looks at a disk).
    for (const Core::ScanTarget& target : targets_)
        missing_.push_back(target.Entry ? UninstallerChecks::Known(*target.Entry) : std::optional<bool>(true));
    DecideLeftoversOnly();
    canClose = [this] {
        switch (WizardFlow::OnClose(stage_)) {
            case WizardFlow::CloseRule::Close: return true;
            case WizardFlow::CloseRule::Refuse: return false;
            case WizardFlow::CloseRule::Ask: break;
        }
        // Esc and the close box alike: never an end of the batch without the user's word.
        if (!closeAnswered_) Fire(AskToClose());
        return false;
    };
}

Task<> UninstallWizard::AskToClose() {
    auto self = shared_from_this();
    Signal<> answered;
    closeAnswered_ = answered;
    const bool close = co_await Kit::Confirm(Hwnd(), WizardFlow::CloseQuestionTitle(), WizardFlow::CloseQuestion(),
                                             L::T(L"Close"), true);
    closeAnswered_.reset();
    // The queue has not moved on while the question was open (HoldForCloseAnswer): the wizard
    // is still where a close ends the wait, the batch and the scan.
    if (close && IsOpen()) Destroy();
    answered.Set();
}

Task<bool> UninstallWizard::HoldForCloseAnswer() {
    auto self = shared_from_this();
    if (closeAnswered_) {
        const Signal<> answered = *closeAnswered_;
        stage_ = WizardStage::Held;
        SetStatus(WizardFlow::HeldText());
        co_await answered;
        if (IsOpen()) stage_ = WizardStage::Preparing;
    }
    co_return IsOpen();
}

bool UninstallWizard::RunsUninstaller(size_t index) const {
    return targets_[index].Entry && !missing_[index].value_or(false);
}

bool UninstallWizard::CheckingUninstallers() const {
    return std::any_of(missing_.begin(), missing_.end(), [](const std::optional<bool>& m) { return !m; });
}

void UninstallWizard::DecideLeftoversOnly() {
    bool anyRuns = false;
    for (size_t i = 0; i < targets_.size(); ++i) anyRuns = anyRuns || RunsUninstaller(i);
    leftoversOnly_ = WizardFlow::LeftoversOnly(scanOnly_, anyRuns);
}

Task<> UninstallWizard::CheckUninstallersAsync() {
    auto self = std::static_pointer_cast<UninstallWizard>(shared_from_this());
    for (size_t i = 0; i < targets_.size(); ++i) {
        if (missing_[i]) continue;
        const UninstallerChecks::EntryPtr entry = targets_[i].Entry;
        const bool missing = co_await UninstallerChecks::Check(entry);
        if (!IsOpen()) co_return;
        missing_[i] = missing;
    }
    if (stage_ != WizardStage::Options) co_return;
    // Step 1 again with the answers, keeping what the user chose meanwhile.
    const CheckNode* restorePoint = restorePointBox_.get();
    const CheckNode* silent = silentBox_.get();
    const ComboNode* scanMode = scanModeBox_.get();
    const bool restore = restorePoint ? restorePoint->Checked() : Core::Settings::RestorePoint.load();
    const std::optional<bool> quiet = silent ? std::optional<bool>(silent->Checked()) : std::nullopt;
    const int mode = scanMode ? scanMode->Selected() : WizardFlow::ScanModeOf(Core::Settings::ScanMode);
    DecideLeftoversOnly();
    ShowOptions();
    if (CheckNode* box = restorePointBox_.get()) box->SetChecked(restore);
    if (CheckNode* box = silentBox_.get(); box && quiet) box->SetChecked(*quiet);
    if (ComboNode* combo = scanModeBox_.get()) combo->SetSelected(mode);
}

void UninstallWizard::OnDestroyed() {
    // An allowed close ends the uninstaller wait (no further uninstaller starts) and, through
    // the window's stop token, a scan; running steps find `open_` ended.
    open_.End();
    waitCancel_.request_stop();
}

void UninstallWizard::BuildFrame() {
    auto title = Kit::Text(Core::Text::Shown(title_), 16, 600, Key::Text, false);
    title->id = L"wizard.title";
    auto subtitle = Kit::Text(L"", 12, 400, Key::SubText, false);
    subtitle->id = L"wizard.subtitle";
    subtitle_ = subtitle.get();
    auto titles = Kit::V(1, std::move(title), std::move(subtitle));
    titles->margin = Thick(12, 0, 0, 0);
    auto header = Kit::Cols(L"Auto,*", Kit::Logo(36), std::move(titles));
    header->margin = Thick(0, 0, 0, 14);

    auto body = std::make_unique<BoxNode>();
    body->id = L"wizard.body";
    body_ = body.get();

    auto root = std::make_unique<BoxNode>();
    root->padding = Thick(20);
    root->Add(Kit::Rows(L"Auto,*", std::move(header), std::move(body)));
    Content().SetRoot(std::move(root));
}

void UninstallWizard::SetBody(NodePtr content, ControlNode* focus) {
    // The old step's controls go with it, the focused one too: the keyboard lands on the new
    // step's main button, now or, before the window shows, as it shows.
    initialFocus = focus;
    if (BoxNode* body = body_.get()) body->SetContent(std::move(content));
    if (focus && IsOpen()) focus->Focus();
}

void UninstallWizard::SetSubtitle(std::wstring text) {
    if (TextNode* subtitle = subtitle_.get()) subtitle->SetText(std::move(text));
}

// ---- step 1 ----

NodePtr UninstallWizard::ProgramList() const {
    auto list = Kit::V(6);
    for (size_t i = 0; i < targets_.size(); ++i) {
        const Core::ScanTarget& target = targets_[i];
        const std::wstring second =
            !target.Entry  ? WizardFlow::SecondLine(false, false, {}, {})
            : missing_[i] ? WizardFlow::SecondLine(true, *missing_[i], target.Entry->Publisher, target.Entry->DisplayVersion)
                          : L::T(L"Looking for its uninstaller...");
        const bool bundled = target.Entry && target.Entry->Bundle;
        auto icon = std::make_unique<IconNode>(bundled ? CommonIcons::ShieldAlert : CommonIcons::Program, 16.0f,
                                               Ink::V(bundled ? Colors::Danger : Colors::Accent));
        icon->va = Align::Center;
        list->Add(Kit::H(10, std::move(icon),
                         Kit::V(0, Kit::Text(Core::Text::Shown(target.Name), 13.5, 600, Key::Text, false),
                                Kit::Text(second, 11.5, 400, Key::SubText, false))));
    }
    return ScrollCard(std::move(list), 12, 200);
}

void UninstallWizard::ShowOptions() {
    stage_ = WizardStage::Options;
    SetSubtitle(L::T(L"Step 1 of 3 \u2014 options"));

    auto restorePoint = std::make_unique<CheckNode>(L::T(L"Create a System Restore point first (recommended)"));
    restorePoint->id = L"wizard.restorePoint";
    restorePoint->SetChecked(Core::Settings::RestorePoint);
    restorePointBox_ = restorePoint.get();

    auto silent = std::make_unique<CheckNode>(
        L::T(L"Silent uninstall when the program supports it (no questions from its uninstaller)"));
    silent->id = L"wizard.silent";
    silent->SetChecked(WizardFlow::SilentByDefault(targets_.size()));
    silent->SetEnabled(!leftoversOnly_);
    silentBox_ = silent.get();

    auto scanMode =
        std::make_unique<ComboNode>(WizardFlow::ScanModeTexts(), WizardFlow::ScanModeOf(Core::Settings::ScanMode));
    scanMode->id = L"wizard.scanMode";
    scanMode->accessibleName = L::T(L"Leftover scan");
    scanMode->minW = 520;
    scanMode->height = 34;
    scanModeBox_ = scanMode.get();

    auto programsLabel = Kit::Text(L::T(L"Programs"), 13, 600, Key::Text, false);
    auto optionsLabel = Kit::Text(L::T(L"Options"), 13, 600, Key::Text, false);
    optionsLabel->margin = Thick(0, 8, 0, 0);
    std::unique_ptr<BoxNode> badge;
    if (leftoversOnly_) {
        badge = Kit::Badge(L::T(L"The program's uninstaller will not run: only the leftover scan."), Colors::Warn);
        badge->ha = Align::Start;
        badge->id = L"wizard.scanOnlyBadge";
    }
    auto options =
        Kit::V(10, std::move(programsLabel), ProgramList(), std::move(optionsLabel), std::move(restorePoint),
               std::move(silent),
               Kit::H(10, Kit::Text(L::T(L"Leftover scan:"), 13, 400, Key::Text, false), std::move(scanMode)),
               std::move(badge));

    auto cancel = Kit::Btn(L::T(L"Cancel").c_str(), {}, BtnClass::Default, Action(&UninstallWizard::Close), 38);
    cancel->id = L"wizard.cancel";
    auto start = Kit::Btn(WizardFlow::StartText(leftoversOnly_).c_str(), CommonIcons::Trash, BtnClass::Accent,
                          Action([](UninstallWizard& wizard) {
                              if (wizard.stage_ == WizardStage::Options && !wizard.CheckingUninstallers())
                                  Fire(wizard.Start());
                          }),
                          38);
    start->id = L"wizard.start";
    // Whether an uninstaller runs is still being found out.
    start->SetEnabled(!CheckingUninstallers());
    // The keyboard never lands on a button that cannot be pressed.
    ButtonNode* focus = start->IsEnabled() ? start.get() : cancel.get();
    SetBody(Kit::Rows(L"*,Auto", std::make_unique<ScrollNode>(std::move(options)),
                      Buttons(std::move(cancel), std::move(start))),
            focus);
    initialFocus = focus;  // for Show
}

// ---- step 2 ----

Task<> UninstallWizard::Start() {
    auto self = std::static_pointer_cast<UninstallWizard>(shared_from_this());
    std::exception_ptr failure;
    try {
        const ComboNode* scanMode = scanModeBox_.get();
        const CheckNode* restorePoint = restorePointBox_.get();
        const CheckNode* silentBox = silentBox_.get();
        Core::Settings::ScanMode = WizardFlow::ScanModeOf(scanMode ? scanMode->Selected() : 0);
        Core::Settings::RestorePoint = restorePoint && restorePoint->Checked();
        Core::Settings::Save();
        const bool silent = silentBox && silentBox->Checked();

        stage_ = WizardStage::Preparing;
        std::vector<UninstallQueue::Item> items;
        for (size_t i = 0; i < targets_.size(); ++i)
            items.emplace_back(Core::Text::Shown(targets_[i].Name), RunsUninstaller(i));
        queue_.emplace(std::move(items), leftoversOnly_);
        ShowQueueLayout();

        if (Core::Settings::RestorePoint) {
            const bool open = co_await CreateRestorePoint();
            if (!open) co_return;
        }
        co_await RunQueue(silent);
        // Closed during an uninstaller wait: nothing more runs, and no scan follows.
        if (!IsOpen()) co_return;
        std::vector<Core::ScanTarget> processed;
        for (const size_t index : queue_->Processed()) processed.push_back(targets_[index]);
        co_await Scan(std::move(processed));
    } catch (...) {
        failure = std::current_exception();
    }
    if (!failure) co_return;
    Core::AppLog::Write(L"Wizard error: " + Core::ExceptionText(failure));
    stage_ = WizardStage::Ended;
    if (!IsOpen()) co_return;
    co_await Kit::Error(Hwnd(), L::T(L"Scan failed"), Core::ExceptionMessage(failure));
}

void UninstallWizard::ShowQueueLayout() {
    SetSubtitle(L::T(L"Step 2 of 3 \u2014 uninstalling"));
    bar_.SetText(L::T(L"Preparing..."));
    auto status = bar_.Status(14, 600, true);
    status->id = L"wizard.status";
    auto log = Kit::V(4);
    log->id = L"wizard.log";
    log_ = log.get();

    auto progress = bar_.Progress(true);
    progress->margin = Thick(0, 8, 0, 8);

    auto continueButton =
        Kit::Btn(L::T(L"Uninstaller finished \u2014 continue to scan").c_str(), CommonIcons::Magnifier,
                 BtnClass::Default, Action([](UninstallWizard& wizard) { wizard.waitCancel_.request_stop(); }), 36);
    continueButton->id = L"wizard.continue";
    continueButton->tooltip =
        L::T(L"Some uninstallers hand over to another process or ask to restart. Click when it is done.");
    continueButton->SetEnabled(false);
    continueButton_ = continueButton.get();
    ButtonNode* focus = continueButton.get();

    std::unique_ptr<ButtonNode> stopButton;
    const bool batch = WizardFlow::ShowsQueue(targets_.size(), leftoversOnly_);
    if (batch) {
        stopButton = Kit::Btn(L::T(L"Stop remaining").c_str(), CommonIcons::Cross, BtnClass::Danger,
                              Action(&UninstallWizard::OnStop), 36);
        stopButton->id = L"wizard.stop";
        stopButton->tooltip = L::T(L"Stop the batch queue and scan only the programs that were already processed.");
        stopButton->SetEnabled(false);
    }
    stopButton_ = stopButton.get();

    queueStatus_.clear();
    NodePtr centre;
    auto logCard = ScrollCard(std::move(log), 12, 0);
    if (batch) {
        auto queue = Kit::V(4);
        for (size_t i = 0; i < targets_.size(); ++i) {
            auto state = Kit::Text(L::T(L"Waiting"), 12, 600, Key::Text, false);
            state->SetInk(Ink::V(Colors::Muted));
            state->id = L"wizard.queueStatus" + std::to_wstring(i);
            state->accessibleName = WizardFlow::QueueStatusSpoken(Core::Text::Shown(targets_[i].Name), state->Text());
            queueStatus_[i] = state.get();
            auto row = Kit::Cols(L"*,Auto", Kit::Text(Core::Text::Shown(targets_[i].Name), 12.5, 400, Key::Text, false),
                                 std::move(state));
            row->margin = Thick(2);
            queue->Add(std::move(row));
        }
        auto queueCard = ScrollCard(std::move(queue), 10, 170);
        queueCard->margin = Thick(0, 0, 0, 10);
        centre = Kit::Rows(L"Auto,*", std::move(queueCard), std::move(logCard));
    } else {
        centre = std::move(logCard);
    }
    SetBody(Kit::Rows(L"Auto,Auto,*,Auto", std::move(status), std::move(progress), std::move(centre),
                      Buttons(std::move(stopButton), std::move(continueButton))),
            focus);
}

Task<bool> UninstallWizard::CreateRestorePoint() {
    auto self = shared_from_this();
    const std::wstring title = title_;
    std::optional<std::wstring> error;
    const std::stop_token unstoppable;  // a restore point is not left half made
    const OperationEnd end = co_await bar_.Run(L::T(L"Creating a System Restore point..."), open_.Watched(), unstoppable,
                                               [&](std::stop_token, OperationProgress&) {
                                                   error = Core::RestorePoint::Create(title);
                                               });
    if (end == OperationEnd::Failed) std::rethrow_exception(bar_.Op().Failure());
    if (end == OperationEnd::Detached) co_return false;
    AddLog(WizardFlow::RestorePointLine(error));
    co_return IsOpen();
}

Task<> UninstallWizard::RunQueue(bool silent) {
    auto self = shared_from_this();
    std::vector<QueueUpdate> passed;
    for (;;) {
        passed.clear();
        const std::optional<size_t> next = queue_->Next(passed);
        for (const QueueUpdate& update : passed) Apply(update);
        if (!next) co_return;
        // The worker gets its own hold on the program and its own copy of the queue's texts:
        // nothing it reads lives in the wizard.
        const std::shared_ptr<const Core::ProgramEntry> entry = targets_.at(*next).Entry;
        const UninstallQueue texts = *queue_;
        Apply(queue_->Running());

        waitCancel_ = std::stop_source();
        stage_ = WizardStage::Waiting;
        SetWaitButtons(true, queue_->StopRequested());
        Core::RunResult result;
        bool stillRegistered = false;
        const OperationEnd end = co_await bar_.Run(
            queue_->RunningText(), open_.Watched(), waitCancel_.get_token(),
            [&](std::stop_token token, OperationProgress& progress) {
                const auto report = [&](const std::wstring& text) { progress.Report(texts.WaitingText(text)); };
                result = Core::UninstallRunner::Run(*entry, silent, token, report,
                                                    Core::UninstallRunner::SilentTimeoutSeconds);
                // A registry probe: on the worker too.
                stillRegistered = result.Status == Core::RunStatus::Finished && !entry->Location.Path.empty() &&
                                  entry->Location.Exists();
            });
        // Closed during the wait: the window is gone, and with it every reason to go on. Its
        // tree is not touched again, and no further uninstaller starts.
        if (end == OperationEnd::Detached || !IsOpen()) co_return;
        if (end == OperationEnd::Failed) std::rethrow_exception(bar_.Op().Failure());
        stage_ = WizardStage::Preparing;
        SetWaitButtons(false, queue_->StopRequested());
        Apply(queue_->Finish(result));
        if (stillRegistered) AddLog(queue_->StillRegistered());
        // The uninstaller ended while the user is asked whether to close: neither the next
        // one nor the scan starts before the answer.
        const bool goOn = co_await HoldForCloseAnswer();
        if (!goOn) co_return;
    }
}

void UninstallWizard::OnStop() {
    if (!queue_ || queue_->StopRequested()) return;
    queue_->RequestStop();
    if (ButtonNode* stop = stopButton_.get()) {
        stop->SetEnabled(false);
        stop->SetText(L::T(L"Stopping..."));
    }
    waitCancel_.request_stop();
}

void UninstallWizard::SetWaitButtons(bool waiting, bool stopRequested) {
    if (ButtonNode* button = continueButton_.get()) button->SetEnabled(waiting);
    if (ButtonNode* button = stopButton_.get()) button->SetEnabled(waiting && !stopRequested);
}

std::function<void()> UninstallWizard::Action(std::function<void(UninstallWizard&)> action) {
    std::weak_ptr<Window> weak = weak_from_this();
    return [weak, action = std::move(action)] {
        if (auto wizard = std::static_pointer_cast<UninstallWizard>(weak.lock())) action(*wizard);
    };
}

void UninstallWizard::SetStatus(std::wstring text) { bar_.SetText(std::move(text)); }

void UninstallWizard::Apply(const QueueUpdate& update) {
    const auto row = queueStatus_.find(update.target);
    if (row != queueStatus_.end()) {
        if (TextNode* text = row->second.get()) {
            // Heard on its own, a status says whose it is.
            text->accessibleName = WizardFlow::QueueStatusSpoken(Core::Text::Shown(targets_.at(update.target).Name), update.status);
            text->SetText(update.status);
            text->SetInk(Ink::V(update.colour));
            text->tooltip = update.reason;
        }
    }
    if (update.log) AddLog(*update.log);
}

void UninstallWizard::AddLog(const WizardLine& line) {
    // Any thread: the line is added on the UI thread, to the log that is shown then (none once
    // the review replaced it).
    std::weak_ptr<Window> weak = weak_from_this();
    Kit::Ui([weak, line] {
        auto self = std::static_pointer_cast<UninstallWizard>(weak.lock());
        StackNode* log = self && self->IsOpen() ? self->log_.get() : nullptr;
        if (!log) return;
        auto icon = std::make_unique<IconNode>(CommonIcons::Done, 12.0f, Ink::V(line.colour));
        icon->va = Align::Center;
        // Columns, not a stack: the text wraps in the width beside the icon.
        auto text = Kit::Text(line.text, 12.5, 400, Key::Text, true);
        text->margin = Thick(8, 0, 0, 0);
        log->Add(Kit::Cols(L"Auto,*", std::move(icon), std::move(text)));
    });
}

}  // namespace Vantorel::Ui
