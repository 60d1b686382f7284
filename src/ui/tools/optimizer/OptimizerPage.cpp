#include "ui/tools/optimizer/OptimizerPage.h"

#include <utility>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/support/Invariant.h"
#include "core/base/Settings.h"
#include "core/base/LocalTime.h"
#include "core/base/PathUtil.h"
#include "core/processes/ExplorerRestart.h"
#include "core/processes/Processes.h"
#include "core/shell/RestorePoint.h"
#include "core/support/Text.h"
#include "tools/cleanup/QuickCleaner.h"
#include "tools/maintenance/SystemMaintenance.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/controls/EditNode.h"
#include "ui/controls/LogBoxNode.h"
#include "ui/lists/RowBadges.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/ScrollNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/PageTable.h"
#include "ui/windows/Window.h"
#include "ui/tools/optimizer/CleanupModel.h"

namespace Vantorel::Ui {

namespace {
constexpr float CleanupCardHeight = 96;
constexpr float StartupCardHeight = 84, TweakCardHeight = 104;

StartupFacts FactsOf(const Core::StartupEntry& entry) {
    return {entry.Name, entry.Command, entry.SourceLabel(), entry.Enabled, entry.Broken,
            !entry.FilePath || entry.FilePath->empty()};
}

TweakFacts FactsOf(const Core::TweakItem& tweak) {
    return {tweak.Category, tweak.Title, tweak.Description, tweak.Note, tweak.Risk, tweak.IsApplied, tweak.Selected};
}

TweakOutcome OutcomeOf(const Core::TweakRunResult& result, std::optional<std::wstring> restorePointFailure = {}) {
    return {result.Count, result.BackupFolder, result.Errors, result.Notes, result.NeedsReboot,
            std::move(restorePointFailure)};
}

std::wstring TimeNow() { return Core::Invariant::Format(Core::LocalTime::Now(), L"HH:mm:ss"); }

bool IsFile(const std::optional<std::wstring>& path) {
    return path && !path->empty() && Core::StartupManager::SafeFileExists(*path);
}
}  // namespace

std::shared_ptr<OptimizerPage> OptimizerPage::Make(PageHost& host) {
    return std::shared_ptr<OptimizerPage>(new OptimizerPage(host));
}

OptimizerPage::OptimizerPage(PageHost& host)
    : PageOf(host),
      cleanupItems_(std::make_shared<CleanupItems>(Core::QuickCleaner::CreateItems())),
      tweakItems_(std::make_shared<std::vector<Core::TweakItem>>(Core::SystemTweaks::CreateAll())) {
    for (const Core::TweakItem& tweak : *tweakItems_) tweakFacts_.push_back(FactsOf(tweak));
    const PageSlot& slot = PageSlots()[PageIndex::WindowsOptimizer];
    auto refresh = Kit::Btn(L::T(L"Refresh").c_str(), CommonIcons::Refresh, BtnClass::Default,
                            [this] { RefreshActiveTab(); }, 34);
    refresh->id = L"optimizer.refresh";
    auto header = Kit::PageHeader(
        slot.icon, L::T(slot.label),
        L::T(L"Clean junk caches, control startup apps, apply reversible Windows tweaks, and run built-in repair tools."),
        std::move(refresh));

    auto deck = std::make_unique<DeckNode>();
    deck_ = deck.get();
    deck->Add(BuildCleanupView());
    deck->Add(BuildStartupView());
    deck->Add(BuildTweaksView());
    deck->Add(BuildMaintenanceView());
    auto tabs = std::make_unique<TabStripNode>(std::vector<std::wstring>{
        L::T(L"Quick cleanup"), L::T(L"Startup apps"), L::T(L"System tweaks"), L::T(L"Maintenance")});
    tabs->id = L"optimizer.tabs";
    tabs->SetAccessibleName(L::T(L"Windows optimizer"));
    tabs->margin = {0, 0, 0, 12};
    tabs->Bind(*deck);
    tabs_ = tabs.get();

    SetView(Kit::Rows(L"Auto,Auto,*", std::move(header), std::move(tabs), std::move(deck)));
    KeepUntilDetached(host.PageWindow().Closed.Subscribe([this] { OnWindowClosed(); }));
    RenderCleanup();
    RenderStartup();
    RenderTweaks();
}

Node* OptimizerPage::TabView(int tab) const { return deck_->Page(tab); }

void OptimizerPage::OnShown() {
    if (loaded_) return;
    loaded_ = true;
    Fire(ScanCleanupAsync());
    Fire(LoadStartupAsync());
    Fire(RefreshTweaksAsync(true));
}

void OptimizerPage::OnWindowClosed() {
    windowClosed_ = true;
    cleanupBar_.Stop();
    maintBar_.Stop();
    tweakBar_.Stop();  // an apply or revert finishes the tweak it is on, and stops
}

void OptimizerPage::RefreshActiveTab() {
    switch (tabs_->Current()) {
        case 0: Fire(ScanCleanupAsync()); break;
        case 1: Fire(LoadStartupAsync()); break;
        case 2: Fire(RefreshTweaksAsync(false)); break;
        case 3:
            // Nothing runs: the log and the status start afresh (a running command goes on).
            maintLog_->Clear();
            maintBar_.SetText({});
            break;
        default: break;
    }
}

NodePtr OptimizerPage::InfoBanner(std::wstring_view text) {
    auto icon = std::make_unique<IconNode>(CommonIcons::Info, 18.0f, Ink::V(Colors::Accent));
    icon->va = Align::Start;
    auto line = Kit::Text(text, 12, 400, Key::SubText, true);
    line->margin = {10, 0, 0, 0};
    auto card = Kit::Card(Kit::Cols(L"Auto,*", std::move(icon), std::move(line)), 11);
    card->margin = {0, 0, 0, 10};
    return card;
}

// ---- Quick cleanup ----

NodePtr OptimizerPage::BuildCleanupView() {
    auto pick = [this](const wchar_t* text, const wchar_t* id, CleanupModel::Pick pick) {
        auto button = Kit::Btn(L::T(text).c_str(), {}, BtnClass::Ghost, [this, pick] {
                                   if (cleaning_) return;
                                   CleanupModel::Select(*cleanupItems_, pick);
                                   RenderCleanup();
                               },
                               30);
        button->id = id;
        return button;
    };
    auto picks = Kit::H(4, pick(L"Select default (Safe)", L"cleanup.selectDefault", CleanupModel::Pick::Defaults),
                        pick(L"Select all", L"cleanup.selectAll", CleanupModel::Pick::All),
                        pick(L"Select none", L"cleanup.selectNone", CleanupModel::Pick::None));
    picks->margin = {0, 0, 0, 8};

    auto cards = std::make_unique<CardListNode>();
    cards->id = L"cleanup.cards";
    cards->SetAccessibleName(L::T(L"Quick cleanup"));
    cards->cardHeight = CleanupCardHeight;
    cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba under) {
        const Core::CleanupItem& item = (*cleanupItems_)[static_cast<size_t>(card)];
        const Palette& pal = p.Colors();
        GdiTextMeasurer measurer(p.Scale());
        p.Text(L::T(item.Title), {content.x, content.y + 8, content.w, 20}, TextStyle{13.5f, 600, false}, pal.Text, under);
        RowBadges::Paint(p, measurer, CleanupModel::Badges(item), content.x, content.y + 31, content.x + content.w, under);
        p.Text(L::T(item.Description), {content.x, content.y + 53, content.w, content.h - 57},
               TextStyle{12, 400, false}, pal.SubText, under, TextOptions{true, TextAlign::Left, false});
    };
    cards->cardText = [this](int card) { return CleanupModel::CardText((*cleanupItems_)[static_cast<size_t>(card)]); };
    cards->isChecked = [this](int card) { return (*cleanupItems_)[static_cast<size_t>(card)].Selected; };
    cards->onToggle = [this](int card) { ToggleCleanup(card); };
    cleanupCards_ = cards.get();

    auto scan = Kit::Btn(L::T(L"Scan sizes").c_str(), CommonIcons::Magnifier, BtnClass::Default,
                         [this] { Fire(ScanCleanupAsync()); }, 36);
    scan->id = L"cleanup.scan";
    scan->margin = {8, 0, 8, 0};
    scan_ = scan.get();
    auto clean = Kit::Btn(L::T(L"Clean selected").c_str(), CommonIcons::DeleteItems, BtnClass::Accent,
                          [this] { Fire(RunCleanupAsync()); }, 36);
    clean->id = L"cleanup.clean";
    clean_ = clean.get();
    auto stop = cleanupBar_.StopButton();
    stop->id = L"cleanup.stop";
    stop->margin = {8, 0, 0, 0};
    auto status = cleanupBar_.Status();
    status->id = L"cleanup.summary";
    cleanupBar_.DisableWhileBusy(scan_, clean_);
    auto progress = cleanupBar_.Progress();
    progress->margin = {0, 0, 0, 8};
    auto actions = Kit::Cols(L"*,Auto,Auto,Auto", std::move(status), std::move(scan), std::move(clean), std::move(stop));
    actions->margin = {0, 10, 0, 0};

    return Kit::Rows(L"Auto,Auto,Auto,*,Auto",
                     InfoBanner(L::T(L"Items marked DEFAULT are safe recommendations preselected for you. Tick or untick "
                                     L"any item to choose exactly what to clean; in-use files are always skipped.")),
                     std::move(picks), std::move(progress), std::move(cards), std::move(actions));
}

void OptimizerPage::RenderCleanup() {
    cleanupCards_->SetCards(std::vector<CardShape>(cleanupItems_->size(), CardShape{true, 0}));
    UpdateCleanupSummary();
}

void OptimizerPage::UpdateCleanupSummary() {
    const bool busy = CleanupBusy();
    if (!busy) cleanupBar_.SetText(CleanupModel::Summary(*cleanupItems_));
    clean_->SetText(CleanupModel::CleanLabel(*cleanupItems_));
    clean_->SetEnabled(CleanupModel::CanClean(*cleanupItems_, busy));
    scan_->SetEnabled(!busy);
}

void OptimizerPage::ToggleCleanup(int card) {
    if (cleaning_ || card < 0 || static_cast<size_t>(card) >= cleanupItems_->size()) return;
    Core::CleanupItem& item = (*cleanupItems_)[static_cast<size_t>(card)];
    item.Selected = !item.Selected;
    cleanupCards_->CardChanged(card);
    UpdateCleanupSummary();
}

Task<> OptimizerPage::ScanCleanupAsync() {
    if (CleanupBusy()) co_return;
    const auto page = Hold();
    const std::shared_ptr<CleanupItems> items = cleanupItems_;
    const OperationEnd end = co_await cleanupBar_.Run(
        L::T(L"Scanning..."), AttachedWatch(), StopToken(), [&](std::stop_token stop, OperationProgress& progress) {
            Core::QuickCleaner::ScanSizes(
                *items, [&](const std::wstring& title) { progress.Report(L::T(L"Scanning: ") + L::T(title)); }, stop);
        });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed)
        Core::AppLog::Write(L"Quick cleanup scan failed: " +
                            Core::Text::OneLine(Core::ExceptionMessage(cleanupBar_.Op().Failure())));
    RenderCleanup();
}

Task<> OptimizerPage::RunCleanupAsync() {
    if (CleanupBusy()) co_return;
    if (CleanupModel::SelectedIndexes(*cleanupItems_).empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Confirm cleanup"),
                                                 CleanupModel::ConfirmMessage(*cleanupItems_), L::T(L"Clean now"), true);
    if (!page || !confirmed || CleanupBusy()) co_return;

    // The engine cleans copies of the ticked targets; their outcomes go back to the cards.
    CleanupItems chosen;
    for (const size_t i : CleanupModel::SelectedIndexes(*cleanupItems_)) chosen.push_back((*cleanupItems_)[i]);
    const std::shared_ptr<CleanupItems> items = cleanupItems_;
    cleaning_ = true;
    RenderCleanup();
    Core::CleanupRunReport report;
    const OperationEnd cleaned = co_await cleanupBar_.Run(
        L::T(L"Cleaning..."), AttachedWatch(), StopToken(), [&](std::stop_token stop, OperationProgress& progress) {
            report = Core::QuickCleaner::Clean(
                chosen, [&](const std::wstring& title) { progress.Report(L::T(L"Cleaning: ") + L::T(title)); }, stop);
        });
    if (!page) co_return;
    CleanupModel::TakeStatuses(*items, chosen);
    if (cleaned == OperationEnd::Finished) {
        // The sizes after cleaning; stopping this still leaves the summary to show.
        (void)co_await cleanupBar_.Run(L::T(L"Measuring again..."), AttachedWatch(), StopToken(),
                                       [&](std::stop_token stop, OperationProgress&) {
                                           Core::QuickCleaner::ScanSizes(*items, {}, stop);
                                       });
        if (!page) co_return;
    }
    cleaning_ = false;
    RenderCleanup();
    if (windowClosed_) co_return;
    if (cleaned == OperationEnd::Failed) {
        (void)co_await Kit::Error(Owner(), L::T(L"Cleanup failed"),
                                  Core::Text::Shown(Core::ExceptionMessage(cleanupBar_.Op().Failure())));
    } else if (cleaned == OperationEnd::Finished) {
        (void)co_await Kit::Info(Owner(), L::T(L"Quick cleanup"), CleanupModel::ResultMessage(report));
    }
}

// ---- Startup apps ----

NodePtr OptimizerPage::BuildStartupView() {
    auto search = std::make_unique<EditNode>(L::T(L"Search startup items..."));
    search->id = L"startup.search";
    search->height = 34;
    search->minW = 240;
    search->onChanged = [this](const std::wstring&) { RenderStartup(); };
    startupSearch_ = search.get();
    auto reload = Kit::Btn(L::T(L"Reload").c_str(), CommonIcons::Refresh, BtnClass::Default,
                           [this] { Fire(LoadStartupAsync()); }, 34);
    reload->id = L"startup.reload";
    reload->margin = {8, 0, 0, 0};
    reload_ = reload.get();
    auto searchRow = Kit::Cols(L"*,Auto", std::move(search), std::move(reload));
    searchRow->margin = {0, 0, 0, 10};

    auto cards = std::make_unique<CardListNode>();
    cards->id = L"startup.cards";
    cards->SetAccessibleName(L::T(L"Startup apps"));
    cards->cardHeight = StartupCardHeight;
    cards->buttonWidth = 132;
    cards->buttonClasses = {BtnClass::Ghost};
    cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba under) {
        const Palette& pal = p.Colors();
        if (startupShown_.empty()) {
            p.Text(L::T(L"No startup entries found."), content, TextStyle{12.5f, 400, false}, pal.SubText, under);
            return;
        }
        const StartupFacts& entry = startupFacts_[startupShown_[static_cast<size_t>(card)]];
        GdiTextMeasurer measurer(p.Scale());
        p.Text(StartupModel::Name(entry), {content.x, content.y + 8, content.w, 20}, TextStyle{13.5f, 600, false},
               pal.Text, under);
        RowBadges::Paint(p, measurer, StartupModel::Badges(entry), content.x, content.y + 31, content.x + content.w, under);
        p.Text(StartupModel::Command(entry), {content.x, content.y + 53, content.w, content.h - 57},
               TextStyle{11.5f, 400, false}, pal.SubText, under, TextOptions{true, TextAlign::Left, false});
    };
    cards->cardText = [this](int card) {
        if (startupShown_.empty()) return L::T(L"No startup entries found.");
        return StartupModel::CardText(startupFacts_[startupShown_[static_cast<size_t>(card)]]);
    };
    cards->buttonText = [this](int card, int button) {
        const auto buttons = StartupModel::Buttons(startupFacts_[startupShown_[static_cast<size_t>(card)]]);
        return StartupModel::ButtonText(buttons[static_cast<size_t>(button)]);
    };
    cards->isChecked = [this](int card) {
        return !startupShown_.empty() && startupFacts_[startupShown_[static_cast<size_t>(card)]].enabled;
    };
    cards->onToggle = [this](int card) {
        if (!startupShown_.empty()) Fire(ToggleStartupAsync(startupShown_[static_cast<size_t>(card)]));
    };
    cards->onButton = [this](int card, int button) { StartupButton(card, button); };
    startupCards_ = cards.get();

    auto status = startupBar_.Status();
    status->id = L"startup.summary";
    auto stop = startupBar_.StopButton();
    stop->id = L"startup.stop";
    auto bottom = Kit::Rows(L"Auto,Auto", Kit::Cols(L"*,Auto", std::move(status), std::move(stop)), startupBar_.Progress());
    bottom->margin = {0, 10, 0, 0};
    startupBar_.DisableWhileBusy(reload_);

    return Kit::Rows(L"Auto,Auto,*,Auto",
                     InfoBanner(L::T(L"Toggle startup programs on or off without deleting their registration (synced "
                                     L"with Task Manager). Broken entries whose file no longer exists can be removed "
                                     L"safely.")),
                     std::move(searchRow), std::move(cards), std::move(bottom));
}

void OptimizerPage::RenderStartup() {
    startupShown_ = StartupModel::Shown(startupFacts_, startupSearch_->Text());
    std::vector<CardShape> shapes;
    for (const size_t i : startupShown_)
        shapes.push_back({true, static_cast<int>(StartupModel::Buttons(startupFacts_[i]).size())});
    if (shapes.empty()) shapes.push_back({false, 0});  // the one card that says so
    startupCards_->SetCards(std::move(shapes));
    if (!startupBar_.Busy() && !startupEntries_.empty()) startupBar_.SetText(StartupModel::Summary(startupFacts_, startupShown_.size()));
}

void OptimizerPage::StartupButton(int card, int button) {
    if (startupShown_.empty()) return;
    const size_t index = startupShown_[static_cast<size_t>(card)];
    switch (StartupModel::Buttons(startupFacts_[index])[static_cast<size_t>(button)]) {
        case StartupModel::Button::ShowInExplorer: {
            const Core::StartupEntry& entry = startupEntries_[index];
            if (IsFile(entry.TargetPath))
                Core::Processes::ShowInExplorer(*entry.TargetPath);
            else if (IsFile(entry.FilePath))
                Core::Processes::ShowInExplorer(*entry.FilePath);
            break;
        }
        case StartupModel::Button::OpenRegistry: (void)Core::Processes::OpenRegedit(startupEntries_[index].RunKey); break;
        case StartupModel::Button::Remove: Fire(RemoveStartupAsync(index)); break;
    }
}

Task<> OptimizerPage::LoadStartupAsync() {
    if (startupBar_.Busy()) co_return;
    const auto page = Hold();
    std::vector<Core::StartupEntry> loaded;
    const OperationEnd end = co_await startupBar_.Run(
        L::T(L"Loading..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { loaded = Core::StartupManager::Load(); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        const std::wstring reason = Core::ExceptionMessage(startupBar_.Op().Failure());
        Core::AppLog::Write(L"Startup items could not be loaded: " + Core::Text::OneLine(reason));
        startupBar_.SetText(StartupModel::FailedLoad(reason));
        co_return;
    }
    if (end != OperationEnd::Finished) co_return;
    startupEntries_ = std::move(loaded);
    startupFacts_.clear();
    for (const Core::StartupEntry& entry : startupEntries_) startupFacts_.push_back(FactsOf(entry));
    RenderStartup();
}

Task<> OptimizerPage::ToggleStartupAsync(size_t index) {
    if (startupBar_.Busy() || index >= startupEntries_.size()) co_return;
    const auto page = Hold();
    Core::StartupEntry entry = startupEntries_[index];
    const bool on = !entry.Enabled;
    std::optional<std::wstring> refused;
    const OperationEnd end = co_await startupBar_.Run(
        L::T(L"Updating startup item..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { refused = Core::StartupManager::SetEnabled(entry, on); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) refused = Core::ExceptionMessage(startupBar_.Op().Failure());
    if (end == OperationEnd::Finished && !refused) {
        startupEntries_[index].Enabled = entry.Enabled;
        startupFacts_[index].enabled = entry.Enabled;
    }
    RenderStartup();
    if (refused)
        (void)co_await Kit::Error(Owner(), L::T(L"Could not update startup item"), Core::Text::Shown(*refused));
}

Task<> OptimizerPage::RemoveStartupAsync(size_t index) {
    if (startupBar_.Busy() || index >= startupEntries_.size()) co_return;
    const auto page = Hold();
    const Core::StartupEntry entry = startupEntries_[index];
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Remove startup entry"),
                                                 StartupModel::RemoveQuestion(startupFacts_[index]), L::T(L"Remove"), true);
    if (!page || !confirmed) co_return;
    std::optional<std::wstring> refused;
    const OperationEnd end = co_await startupBar_.Run(
        L::T(L"Removing startup entry..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { refused = Core::StartupManager::Remove(entry); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) refused = Core::ExceptionMessage(startupBar_.Op().Failure());
    if (refused) {
        (void)co_await Kit::Error(Owner(), L::T(L"Could not remove the entry"), Core::Text::Shown(*refused));
        if (!page) co_return;
    }
    co_await LoadStartupAsync();
}

// ---- System tweaks ----

NodePtr OptimizerPage::BuildTweaksView() {
    auto filter = std::make_unique<ComboNode>(TweaksModel::FilterEntries(), 0);
    filter->id = L"tweaks.filter";
    filter->height = 32;
    filter->minW = 175;
    filter->accessibleName = L::T(L"Filter");
    filter->onChanged = [this](int) { RenderTweaks(); };
    tweakFilter_ = filter.get();
    auto pick = [this](const wchar_t* text, const wchar_t* id, std::function<void()> select) {
        auto button = Kit::Btn(L::T(text).c_str(), {}, BtnClass::Ghost, [this, select = std::move(select)] {
            select();
            RenderTweaks();
        }, 30);
        button->id = id;
        return button;
    };
    auto picks = Kit::H(4, pick(L"Select default (Safe)", L"tweaks.selectDefault", [this] { TweaksModel::SelectDefaults(tweakFacts_); }),
                        pick(L"Select all", L"tweaks.selectAll", [this] { TweaksModel::SelectAll(tweakFacts_, tweaksShown_); }),
                        pick(L"Select none", L"tweaks.selectNone", [this] { TweaksModel::SelectNone(tweakFacts_); }));
    auto filterRow = Kit::Cols(L"Auto,*,Auto", std::move(filter), nullptr, std::move(picks));
    filterRow->margin = {0, 0, 0, 8};

    auto cards = std::make_unique<CardListNode>();
    cards->id = L"tweaks.cards";
    cards->SetAccessibleName(L::T(L"System tweaks"));
    cards->cardHeight = TweakCardHeight;
    cards->buttonClasses = {BtnClass::Ghost};
    cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba under) {
        const TweakFacts& tweak = tweakFacts_[tweaksShown_[static_cast<size_t>(card)]];
        const Palette& pal = p.Colors();
        GdiTextMeasurer measurer(p.Scale());
        p.Text(L::T(tweak.title), {content.x, content.y + 8, content.w, 20}, TextStyle{13.5f, 600, false}, pal.Text, under);
        RowBadges::Paint(p, measurer, TweaksModel::Badges(tweak), content.x, content.y + 31, content.x + content.w, under);
        p.Text(L::T(tweak.description), {content.x, content.y + 53, content.w, 18}, TextStyle{12, 400, false},
               pal.SubText, under);
        if (!tweak.note.empty())
            p.Text(L::T(tweak.note), {content.x, content.y + 73, content.w, content.h - 77}, TextStyle{11.5f, 400, false},
                   pal.SubText, under, TextOptions{true, TextAlign::Left, false});
    };
    cards->cardText = [this](int card) { return TweaksModel::CardText(tweakFacts_[tweaksShown_[static_cast<size_t>(card)]]); };
    cards->buttonText = [](int, int) { return L::T(L"Revert"); };
    cards->isChecked = [this](int card) { return tweakFacts_[tweaksShown_[static_cast<size_t>(card)]].selected; };
    cards->onToggle = [this](int card) {
        if (tweakBar_.Busy()) return;
        TweakFacts& tweak = tweakFacts_[tweaksShown_[static_cast<size_t>(card)]];
        tweak.selected = !tweak.selected;
        tweakCards_->CardChanged(card);
        UpdateTweakSummary();
    };
    cards->onButton = [this](int card, int) { Fire(RevertSingleTweakAsync(tweaksShown_[static_cast<size_t>(card)])); };
    tweakCards_ = cards.get();

    auto restorePoint = std::make_unique<CheckNode>(L::T(L"Create a System Restore point before applying"));
    restorePoint->id = L"tweaks.restorePoint";
    restorePoint->SetChecked(Core::Settings::RestorePoint);
    restorePoint_ = restorePoint.get();
    auto status = tweakBar_.Status();
    status->id = L"tweaks.summary";
    auto restore = Kit::Btn(L::T(L"Restore Windows defaults").c_str(), CommonIcons::Restart, BtnClass::Default,
                            [this] { Fire(RevertTweaksAsync()); }, 36);
    restore->id = L"tweaks.restoreDefaults";
    restore->margin = {8, 0, 8, 0};
    restoreDefaults_ = restore.get();
    auto apply = Kit::Btn(L::T(L"Apply selected").c_str(), CommonIcons::Done, BtnClass::Accent,
                          [this] { Fire(ApplyTweaksAsync()); }, 36);
    apply->id = L"tweaks.apply";
    apply_ = apply.get();
    tweakBar_.DisableWhileBusy(apply_, restoreDefaults_, restorePoint_);
    auto bottom = Kit::V(6, std::move(restorePoint), tweakBar_.Progress(),
                         Kit::Cols(L"*,Auto,Auto", std::move(status), std::move(restore), std::move(apply)));
    bottom->margin = {0, 10, 0, 0};

    return Kit::Rows(L"Auto,Auto,*,Auto",
                     InfoBanner(L::T(L"Review what will be changed before applying. Items tagged DEFAULT are safe "
                                     L"recommendations preselected when not yet applied. Every registry edit is backed up "
                                     L"automatically and can be reverted.")),
                     std::move(filterRow), std::move(cards), std::move(bottom));
}

void OptimizerPage::RenderTweaks() {
    tweaksShown_ = TweaksModel::Visible(tweakFacts_, tweakFilter_->Selected());
    std::vector<CardShape> shapes;
    for (const size_t i : tweaksShown_) shapes.push_back({true, tweakFacts_[i].applied ? 1 : 0});
    tweakCards_->SetCards(std::move(shapes));
    UpdateTweakSummary();
}

void OptimizerPage::UpdateTweakSummary() {
    const bool busy = tweakBar_.Busy();
    if (!busy) tweakBar_.SetText(TweaksModel::Summary(tweakFacts_));
    apply_->SetText(TweaksModel::ApplyLabel(tweakFacts_));
    apply_->SetEnabled(TweaksModel::CanApply(tweakFacts_, busy));
    restoreDefaults_->SetEnabled(TweaksModel::CanRestoreDefaults(tweakFacts_, busy));
}

void OptimizerPage::TakeTweakStates(const std::vector<size_t>& which, const std::vector<Core::TweakItem>& from,
                                    bool ticks) {
    for (size_t k = 0; k < which.size() && k < from.size(); ++k) {
        tweakFacts_[which[k]].applied = from[k].IsApplied;
        (*tweakItems_)[which[k]].IsApplied = from[k].IsApplied;
        if (ticks) tweakFacts_[which[k]].selected = from[k].Selected;
    }
}

Task<> OptimizerPage::RefreshTweaksAsync(bool preselect) {
    if (tweakBar_.Busy()) co_return;
    const auto page = Hold();
    const auto items = tweakItems_;
    const OperationEnd end = co_await tweakBar_.Run(
        L::T(L"Checking current Windows settings..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { Core::SystemTweaks::RefreshStates(*items, preselect); });
    if (!page || end == OperationEnd::Refused) co_return;
    std::vector<size_t> all(items->size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    if (end == OperationEnd::Finished) TakeTweakStates(all, *items, preselect);
    RenderTweaks();
    if (end == OperationEnd::Failed)
        tweakBar_.SetText(TweaksModel::RunFailed(Core::ExceptionMessage(tweakBar_.Op().Failure())));
}

Task<> OptimizerPage::ApplyTweaksAsync() {
    if (tweakBar_.Busy()) co_return;
    const std::vector<size_t> chosen = TweaksModel::Selected(tweakFacts_);
    if (chosen.empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Confirm Windows tweaks"),
                                                 TweaksModel::ConfirmApply(tweakFacts_, chosen), L::T(L"Apply now"), true);
    if (!page || !confirmed || tweakBar_.Busy()) co_return;

    std::vector<Core::TweakItem> run;
    for (const size_t i : chosen) run.push_back((*tweakItems_)[i]);
    const bool restorePoint = restorePoint_->Checked();
    TweakOutcome outcome;
    Core::TweakRunResult result;
    const OperationEnd end = co_await tweakBar_.Run(
        L::T(restorePoint ? L"Creating a System Restore point..." : L"Applying selected tweaks..."), AttachedWatch(),
        StopToken(), [&](std::stop_token stop, OperationProgress& progress) {
            if (restorePoint) {
                outcome.restorePointFailure = Core::RestorePoint::Create(L"Windows Optimizer");
                progress.Report(L::T(L"Applying selected tweaks..."));
            }
            result = Core::SystemTweaks::ApplySelected(run, stop);
        });
    if (!page) co_return;
    // The engine detected each tweak again: only what took effect counts as applied.
    TakeTweakStates(chosen, run, false);
    if (end == OperationEnd::Finished)
        for (const size_t i : chosen) tweakFacts_[i].selected = false;
    RenderTweaks();
    if (windowClosed_ || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        std::wstring message =
            TweaksModel::RunFailed(Core::ExceptionMessage(tweakBar_.Op().Failure()), outcome.restorePointFailure);
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"), std::move(message));
        co_return;
    }
    co_await ShowTweakResult(TweaksModel::ApplyResult(OutcomeOf(result, outcome.restorePointFailure)),
                             result.NeedsExplorerRestart);
}

Task<> OptimizerPage::RevertSingleTweakAsync(size_t index) {
    if (tweakBar_.Busy() || index >= tweakFacts_.size()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Restore Windows default"),
                                                 TweaksModel::RevertQuestion(tweakFacts_[index]), L::T(L"Revert"), false);
    if (!page || !confirmed) co_return;
    std::vector<size_t> one(1, index);  // a braced list cannot stand in a co_await expression
    co_await ExecuteRevertAsync(std::move(one));
}

Task<> OptimizerPage::RevertTweaksAsync() {
    if (tweakBar_.Busy()) co_return;
    const std::vector<size_t> targets = TweaksModel::RevertTargets(tweakFacts_);
    if (targets.empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Restore Windows defaults"),
                                                 TweaksModel::ConfirmRestore(tweakFacts_, targets), L::T(L"Restore"), true);
    if (!page || !confirmed) co_return;
    co_await ExecuteRevertAsync(targets);
}

Task<> OptimizerPage::ExecuteRevertAsync(std::vector<size_t> targets) {
    if (tweakBar_.Busy()) co_return;
    const auto page = Hold();
    std::vector<Core::TweakItem> run;
    for (const size_t i : targets) run.push_back((*tweakItems_)[i]);
    Core::TweakRunResult result;
    const OperationEnd end = co_await tweakBar_.Run(
        L::T(L"Restoring Windows defaults..."), AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress&) { result = Core::SystemTweaks::RevertItems(run, stop); });
    if (!page) co_return;
    TakeTweakStates(targets, run, false);
    RenderTweaks();
    if (windowClosed_ || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"),
                                  TweaksModel::RunFailed(Core::ExceptionMessage(tweakBar_.Op().Failure())));
        co_return;
    }
    co_await ShowTweakResult(TweaksModel::RevertResult(OutcomeOf(result)), result.NeedsExplorerRestart);
}

Task<> OptimizerPage::ShowTweakResult(std::wstring message, bool explorer) {
    const auto page = Hold();
    if (!explorer) {
        (void)co_await Kit::Info(Owner(), L::T(L"Windows optimizer"), std::move(message));
        co_return;
    }
    const bool restart = co_await Kit::Confirm(
        Owner(), L::T(L"Restart Explorer?"),
        message + L"\n\n" + L::T(L"Restart Windows Explorer now to apply visual/menu changes?"), L::T(L"Restart Explorer"),
        false);
    if (!page) co_return;
    if (restart)
        co_await Worker([] { Core::ExplorerRestart::Run(); });
    else
        (void)co_await Kit::Info(Owner(), L::T(L"Windows optimizer"), std::move(message));
}

// ---- Maintenance ----

NodePtr OptimizerPage::BuildMaintenanceView() {
    std::vector<ButtonNode*> commands;
    auto tool = [&](const wchar_t* text, const wchar_t* id, std::wstring_view icon, BtnClass cls,
                    std::function<void()> action) {
        auto button = Kit::Btn(L::T(text).c_str(), icon, cls, std::move(action), 34);
        button->id = id;
        commands.push_back(button.get());
        return button;
    };
    auto run = [this](MaintCommand command) { return [this, command] { Fire(RunMaintAsync(command)); }; };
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
                    tool(L"Restart Explorer", L"maint.explorer", CommonIcons::Program, BtnClass::Default,
                         [this] { Fire(RestartExplorerAsync()); }))),
        Kit::Card(Kit::V(6, Kit::Text(L::T(L"Windows built-in tools"), 13, 600, Key::Text, false),
                         Kit::H(6, launcher(L"Disk Cleanup", L"maint.tool0", L"cleanmgr.exe", L""),
                                launcher(L"Performance Options", L"maint.tool1", L"SystemPropertiesPerformance.exe", L""),
                                launcher(L"System Protection", L"maint.tool2", L"SystemPropertiesProtection.exe", L""),
                                launcher(L"Services", L"maint.tool3", L"mmc.exe", L"services.msc"))),
                  12));
    for (ButtonNode* command : commands) maintBar_.DisableWhileBusy(command);

    auto log = std::make_unique<LogBoxNode>(TextStyle{11.5f, 400, true}, true);
    log->id = L"maint.log";
    log->minH = 130;
    maintLog_ = log.get();
    auto status = maintBar_.Status();
    status->id = L"maint.status";
    auto stop = maintBar_.StopButton();
    stop->id = L"maint.stop";
    auto progress = maintBar_.Progress();
    progress->margin = {0, 6, 0, 6};
    auto logCard = Kit::Card(Kit::Rows(L"Auto,Auto,*", Kit::Cols(L"*,Auto", std::move(status), std::move(stop)),
                                       std::move(progress), std::move(log)),
                             12);
    logCard->margin = {0, 10, 0, 0};

    return Kit::Rows(L"Auto,1.3*,0.9*",
                     InfoBanner(L::T(L"Built-in Windows maintenance and repair utilities. Nothing runs automatically \u2014 "
                                     L"click a tool to run it and inspect live output below.")),
                     std::make_unique<ScrollNode>(std::move(list)), std::move(logCard));
}

Task<> OptimizerPage::RunMaintAsync(MaintCommand command) {
    if (maintBar_.Busy()) co_return;
    const auto page = Hold();
    if (command == MaintCommand::ResetWinsock) {
        const bool confirmed = co_await Kit::Confirm(
            Owner(), L::T(L"Reset Winsock"),
            L::T(L"Reset the Windows network socket catalog (netsh winsock reset)? A restart is recommended afterwards."),
            L::T(L"Continue"), true);
        if (!page || !confirmed || maintBar_.Busy()) co_return;
    }
    maintLog_->AppendLine(MaintenanceModel::Header(command, TimeNow()));
    // Lines reach the log in the order the tool wrote them, through the UI queue; the run's end
    // is queued after them.
    const auto append = [weak = WeakSelf()](const std::wstring& line) {
        Kit::Ui([weak, shown = MaintenanceModel::ToolLine(line)] {
            if (const auto self = weak.lock(); self && self->Attached()) self->maintLog_->AppendLine(shown);
        });
    };
    int32_t exitCode = -1;
    const OperationEnd end = co_await maintBar_.Run(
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
        ended = MaintenanceModel::Threw(command, Core::ExceptionMessage(maintBar_.Op().Failure()));
    maintBar_.SetText(ended.status);
    maintLog_->AppendLine(ended.logLine);
    Core::AppLog::Write(L"Maintenance: " + Core::Text::OneLine(ended.status));
}

Task<> OptimizerPage::RestartExplorerAsync() {
    const auto page = Hold();
    co_await Worker([] { Core::ExplorerRestart::Run(); });
    if (page) maintLog_->AppendLine(MaintenanceModel::ExplorerRestarted(TimeNow()));
}

}  // namespace Vantorel::Ui
