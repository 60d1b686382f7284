#include "ui/tools/optimizer/OptimizerTweaksTab.h"

#include <utility>

#include "app/L.h"
#include "core/base/Settings.h"
#include "core/shell/RestorePoint.h"
#include "core/support/ExceptionText.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"
#include "ui/lists/RowBadges.h"
#include "ui/tools/optimizer/OptimizerBanner.h"
#include "ui/tools/optimizer/OptimizerMaintenanceTab.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
constexpr float TweakCardHeight = 104;

TweakFacts FactsOf(const Core::TweakItem& tweak) {
    return {tweak.Category, tweak.Title, tweak.Description, tweak.Note, tweak.Risk, tweak.IsApplied, tweak.Selected};
}

TweakOutcome OutcomeOf(const Core::TweakRunResult& result, std::optional<std::wstring> restorePointFailure = {}) {
    return {result.Count, result.BackupFolder, result.Errors, result.Notes, result.NeedsReboot,
            std::move(restorePointFailure)};
}
}  // namespace

OptimizerTweaksTab::OptimizerTweaksTab(Page& page, OptimizerMaintenanceTab& explorerRestart)
    : PagePartOf(page),
      explorerRestart_(explorerRestart),
      items_(std::make_shared<std::vector<Core::TweakItem>>(Core::SystemTweaks::CreateAll())) {
    for (const Core::TweakItem& tweak : *items_) facts_.push_back(FactsOf(tweak));
    auto filter = std::make_unique<ComboNode>(TweaksModel::FilterEntries(), 0);
    filter->id = L"tweaks.filter";
    filter->height = 32;
    filter->minW = 175;
    filter->accessibleName = L::T(L"Filter");
    filter->onChanged = Bound([](OptimizerTweaksTab& tab, int) { tab.Render(); });
    filter_ = filter.get();
    auto pick = [this](const wchar_t* text, const wchar_t* id, auto select) {
        auto button = Kit::Btn(L::T(text).c_str(), {}, BtnClass::Ghost, Bound([select](OptimizerTweaksTab& tab) {
            select(tab);
            tab.Render();
        }), 30);
        button->id = id;
        return button;
    };
    auto picks = Kit::H(4, pick(L"Select default (Safe)", L"tweaks.selectDefault",
                                [](OptimizerTweaksTab& tab) { TweaksModel::SelectDefaults(tab.facts_); }),
                        pick(L"Select all", L"tweaks.selectAll",
                             [](OptimizerTweaksTab& tab) { TweaksModel::SelectAll(tab.facts_, tab.shown_); }),
                        pick(L"Select none", L"tweaks.selectNone",
                             [](OptimizerTweaksTab& tab) { TweaksModel::SelectNone(tab.facts_); }));
    auto filterRow = Kit::Cols(L"Auto,*,Auto", std::move(filter), nullptr, std::move(picks));
    filterRow->margin = {0, 0, 0, 8};

    auto cards = std::make_unique<CardListNode>();
    cards->id = L"tweaks.cards";
    cards->SetAccessibleName(L::T(L"System tweaks"));
    cards->cardHeight = TweakCardHeight;
    cards->buttonClasses = {BtnClass::Ghost};
    cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba under) {
        const TweakFacts& tweak = facts_[shown_[static_cast<size_t>(card)]];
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
    cards->cardText = [this](int card) { return TweaksModel::CardText(facts_[shown_[static_cast<size_t>(card)]]); };
    cards->buttonText = [](int, int) { return L::T(L"Revert"); };
    cards->isChecked = [this](int card) { return facts_[shown_[static_cast<size_t>(card)]].selected; };
    cards->onToggle = Bound([](OptimizerTweaksTab& tab, int card) { tab.Toggle(card); });
    cards->onButton = Bound([](OptimizerTweaksTab& tab, int card, int) {
        Fire(tab.RevertOneAsync(tab.shown_[static_cast<size_t>(card)]));
    });
    cards_ = cards.get();

    auto restorePoint = std::make_unique<CheckNode>(L::T(L"Create a System Restore point before applying"));
    restorePoint->id = L"tweaks.restorePoint";
    restorePoint->SetChecked(Core::Settings::RestorePoint);
    restorePoint_ = restorePoint.get();
    auto status = bar_.Status();
    status->id = L"tweaks.summary";
    auto restore = Kit::Btn(L::T(L"Restore Windows defaults").c_str(), CommonIcons::Restart, BtnClass::Default,
                            Bound([](OptimizerTweaksTab& tab) { Fire(tab.RevertAsync()); }), 36);
    restore->id = L"tweaks.restoreDefaults";
    restore->margin = {8, 0, 8, 0};
    restoreDefaults_ = restore.get();
    auto apply = Kit::Btn(L::T(L"Apply selected").c_str(), CommonIcons::Done, BtnClass::Accent,
                          Bound([](OptimizerTweaksTab& tab) { Fire(tab.ApplyAsync()); }), 36);
    apply->id = L"tweaks.apply";
    apply_ = apply.get();
    bar_.DisableWhileBusy(apply_, restoreDefaults_, restorePoint_);
    auto bottom = Kit::V(6, std::move(restorePoint), bar_.Progress(),
                         Kit::Cols(L"*,Auto,Auto", std::move(status), std::move(restore), std::move(apply)));
    bottom->margin = {0, 10, 0, 0};

    SetView(Kit::Rows(L"Auto,Auto,*,Auto",
                      OptimizerBanner(L::T(L"Review what will be changed before applying. Items tagged DEFAULT are safe "
                                           L"recommendations preselected when not yet applied. Every registry edit is backed up "
                                           L"automatically and can be reverted.")),
                      std::move(filterRow), std::move(cards), std::move(bottom)));
    Render();
}

void OptimizerTweaksTab::WindowClosed() {
    windowClosed_ = true;
    bar_.Stop();  // an apply or revert finishes the tweak it is on, and stops
}

void OptimizerTweaksTab::Render() {
    shown_ = TweaksModel::Visible(facts_, filter_->Selected());
    std::vector<CardShape> shapes;
    for (const size_t i : shown_) shapes.push_back({true, facts_[i].applied ? 1 : 0});
    cards_->SetCards(std::move(shapes));
    UpdateSummary();
}

void OptimizerTweaksTab::UpdateSummary() {
    const bool busy = bar_.Busy();
    if (!busy) bar_.SetText(TweaksModel::Summary(facts_));
    apply_->SetText(TweaksModel::ApplyLabel(facts_));
    apply_->SetEnabled(TweaksModel::CanApply(facts_, busy));
    restoreDefaults_->SetEnabled(TweaksModel::CanRestoreDefaults(facts_, busy));
}

void OptimizerTweaksTab::Toggle(int card) {
    if (bar_.Busy()) return;
    TweakFacts& tweak = facts_[shown_[static_cast<size_t>(card)]];
    tweak.selected = !tweak.selected;
    cards_->CardChanged(card);
    UpdateSummary();
}

void OptimizerTweaksTab::TakeStates(const std::vector<size_t>& which, const std::vector<Core::TweakItem>& from,
                                    bool ticks) {
    for (size_t k = 0; k < which.size() && k < from.size(); ++k) {
        facts_[which[k]].applied = from[k].IsApplied;
        (*items_)[which[k]].IsApplied = from[k].IsApplied;
        if (ticks) facts_[which[k]].selected = from[k].Selected;
    }
}

Task<> OptimizerTweaksTab::RefreshAsync(bool preselect) {
    if (bar_.Busy()) co_return;
    const auto page = Hold();
    const auto items = items_;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Checking current Windows settings..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { Core::SystemTweaks::RefreshStates(*items, preselect); });
    if (!page || end == OperationEnd::Refused) co_return;
    std::vector<size_t> all(items->size());
    for (size_t i = 0; i < all.size(); ++i) all[i] = i;
    if (end == OperationEnd::Finished) TakeStates(all, *items, preselect);
    Render();
    if (end == OperationEnd::Failed)
        bar_.SetText(TweaksModel::RunFailed(Core::ExceptionMessage(bar_.Op().Failure())));
}

Task<> OptimizerTweaksTab::ApplyAsync() {
    if (bar_.Busy()) co_return;
    const std::vector<size_t> chosen = TweaksModel::Selected(facts_);
    if (chosen.empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Confirm Windows tweaks"),
                                                 TweaksModel::ConfirmApply(facts_, chosen), L::T(L"Apply now"), true);
    if (!page || !confirmed || bar_.Busy()) co_return;

    std::vector<Core::TweakItem> run;
    for (const size_t i : chosen) run.push_back((*items_)[i]);
    const bool restorePoint = restorePoint_->Checked();
    TweakOutcome outcome;
    Core::TweakRunResult result;
    const OperationEnd end = co_await bar_.Run(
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
    TakeStates(chosen, run, false);
    if (end == OperationEnd::Finished)
        for (const size_t i : chosen) facts_[i].selected = false;
    Render();
    if (windowClosed_ || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        std::wstring message =
            TweaksModel::RunFailed(Core::ExceptionMessage(bar_.Op().Failure()), outcome.restorePointFailure);
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"), std::move(message));
        co_return;
    }
    co_await ShowResult(TweaksModel::ApplyResult(OutcomeOf(result, outcome.restorePointFailure)),
                        result.NeedsExplorerRestart);
}

Task<> OptimizerTweaksTab::RevertOneAsync(size_t index) {
    if (bar_.Busy() || index >= facts_.size()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Restore Windows default"),
                                                 TweaksModel::RevertQuestion(facts_[index]), L::T(L"Revert"), false);
    if (!page || !confirmed) co_return;
    std::vector<size_t> one(1, index);  // a braced list cannot stand in a co_await expression
    co_await ExecuteRevertAsync(std::move(one));
}

Task<> OptimizerTweaksTab::RevertAsync() {
    if (bar_.Busy()) co_return;
    const std::vector<size_t> targets = TweaksModel::RevertTargets(facts_);
    if (targets.empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Restore Windows defaults"),
                                                 TweaksModel::ConfirmRestore(facts_, targets), L::T(L"Restore"), true);
    if (!page || !confirmed) co_return;
    co_await ExecuteRevertAsync(targets);
}

Task<> OptimizerTweaksTab::ExecuteRevertAsync(std::vector<size_t> targets) {
    if (bar_.Busy()) co_return;
    const auto page = Hold();
    std::vector<Core::TweakItem> run;
    for (const size_t i : targets) run.push_back((*items_)[i]);
    Core::TweakRunResult result;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Restoring Windows defaults..."), AttachedWatch(), StopToken(),
        [&](std::stop_token stop, OperationProgress&) { result = Core::SystemTweaks::RevertItems(run, stop); });
    if (!page) co_return;
    TakeStates(targets, run, false);
    Render();
    if (windowClosed_ || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"),
                                  TweaksModel::RunFailed(Core::ExceptionMessage(bar_.Op().Failure())));
        co_return;
    }
    co_await ShowResult(TweaksModel::RevertResult(OutcomeOf(result)), result.NeedsExplorerRestart);
}

Task<> OptimizerTweaksTab::ShowResult(std::wstring message, bool explorer) {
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
    if (!restart) {
        (void)co_await Kit::Info(Owner(), L::T(L"Windows optimizer"), std::move(message));
        co_return;
    }
    const auto restarted = co_await explorerRestart_.RestartExplorerOnce();
    // The result was not shown for the restart: a restart that failed shows it with the reason.
    if (page && restarted && *restarted)
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"), message + L"\n\n" + **restarted);
}

}  // namespace Vantorel::Ui
