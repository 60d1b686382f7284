// The "System tweaks" tab of the Windows optimizer: tweaks detected, applied after an optional
// restore point, and reverted.
#include "ui/tools/optimizer/OptimizerPage.h"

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

NodePtr OptimizerPage::BuildTweaksView() {
    for (const Core::TweakItem& tweak : *tweakItems_) tweakFacts_.push_back(FactsOf(tweak));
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
                     OptimizerBanner(L::T(L"Review what will be changed before applying. Items tagged DEFAULT are safe "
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
    if (!restart) {
        (void)co_await Kit::Info(Owner(), L::T(L"Windows optimizer"), std::move(message));
        co_return;
    }
    const auto restarted = co_await maintenance_.RestartExplorerOnce();
    // The result was not shown for the restart: a restart that failed shows it with the reason.
    if (page && restarted && *restarted)
        (void)co_await Kit::Error(Owner(), L::T(L"Windows optimizer"), message + L"\n\n" + **restarted);
}

}  // namespace Vantorel::Ui
