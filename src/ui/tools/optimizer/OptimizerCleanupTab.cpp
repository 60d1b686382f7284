#include "ui/tools/optimizer/OptimizerCleanupTab.h"

#include <utility>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "tools/cleanup/QuickCleaner.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"
#include "ui/lists/RowBadges.h"
#include "ui/tools/optimizer/OptimizerBanner.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
constexpr float CleanupCardHeight = 96;
}  // namespace

OptimizerCleanupTab::OptimizerCleanupTab(Page& page)
    : PagePartOf(page), items_(std::make_shared<Items>(Core::QuickCleaner::CreateItems())) {
    auto pick = [this](const wchar_t* text, const wchar_t* id, CleanupModel::Pick pick) {
        auto button = Kit::Btn(L::T(text).c_str(), {}, BtnClass::Ghost,
                               Bound([pick](OptimizerCleanupTab& tab) { tab.Select(pick); }), 30);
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
        const Core::CleanupItem& item = (*items_)[static_cast<size_t>(card)];
        const Palette& pal = p.Colors();
        GdiTextMeasurer measurer(p.Scale());
        p.Text(L::T(item.Title), {content.x, content.y + 8, content.w, 20}, TextStyle{13.5f, 600, false}, pal.Text, under);
        RowBadges::Paint(p, measurer, CleanupModel::Badges(item), content.x, content.y + 31, content.x + content.w, under);
        p.Text(L::T(item.Description), {content.x, content.y + 53, content.w, content.h - 57},
               TextStyle{12, 400, false}, pal.SubText, under, TextOptions{true, TextAlign::Left, false});
    };
    cards->cardText = [this](int card) { return CleanupModel::CardText((*items_)[static_cast<size_t>(card)]); };
    cards->isChecked = [this](int card) { return (*items_)[static_cast<size_t>(card)].Selected; };
    cards->onToggle = Bound([](OptimizerCleanupTab& tab, int card) { tab.Toggle(card); });
    cards_ = cards.get();

    auto scan = Kit::Btn(L::T(L"Scan sizes").c_str(), CommonIcons::Magnifier, BtnClass::Default,
                         Bound([](OptimizerCleanupTab& tab) { Fire(tab.ScanAsync()); }), 36);
    scan->id = L"cleanup.scan";
    scan->margin = {8, 0, 8, 0};
    scan_ = scan.get();
    auto clean = Kit::Btn(L::T(L"Clean selected").c_str(), CommonIcons::DeleteItems, BtnClass::Accent,
                          Bound([](OptimizerCleanupTab& tab) { Fire(tab.CleanAsync()); }), 36);
    clean->id = L"cleanup.clean";
    clean_ = clean.get();
    auto stop = bar_.StopButton();
    stop->id = L"cleanup.stop";
    stop->margin = {8, 0, 0, 0};
    auto status = bar_.Status();
    status->id = L"cleanup.summary";
    bar_.DisableWhileBusy(scan_, clean_);
    auto progress = bar_.Progress();
    progress->margin = {0, 0, 0, 8};
    auto actions = Kit::Cols(L"*,Auto,Auto,Auto", std::move(status), std::move(scan), std::move(clean), std::move(stop));
    actions->margin = {0, 10, 0, 0};

    SetView(Kit::Rows(L"Auto,Auto,Auto,*,Auto",
                      OptimizerBanner(L::T(L"Items marked DEFAULT are safe recommendations preselected for you. Tick or untick "
                                           L"any item to choose exactly what to clean; in-use files are always skipped.")),
                      std::move(picks), std::move(progress), std::move(cards), std::move(actions)));
    Render();
}

void OptimizerCleanupTab::WindowClosed() {
    windowClosed_ = true;
    bar_.Stop();
}

void OptimizerCleanupTab::Select(CleanupModel::Pick pick) {
    if (Busy()) return;
    CleanupModel::Select(*items_, pick);
    Render();
}

void OptimizerCleanupTab::Render() {
    cards_->SetCards(std::vector<CardShape>(items_->size(), CardShape{true, 0}));
    UpdateSummary();
}

void OptimizerCleanupTab::UpdateSummary() {
    const bool busy = Busy();
    if (!busy) bar_.SetText(CleanupModel::Summary(*items_));
    clean_->SetText(CleanupModel::CleanLabel(*items_));
    clean_->SetEnabled(CleanupModel::CanClean(*items_, busy));
    scan_->SetEnabled(!busy);
}

void OptimizerCleanupTab::Toggle(int card) {
    if (Busy() || card < 0 || static_cast<size_t>(card) >= items_->size()) return;
    Core::CleanupItem& item = (*items_)[static_cast<size_t>(card)];
    item.Selected = !item.Selected;
    cards_->CardChanged(card);
    UpdateSummary();
}

Task<> OptimizerCleanupTab::ScanAsync() {
    if (Busy()) co_return;
    const auto page = Hold();
    const std::shared_ptr<Items> items = items_;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Scanning..."), AttachedWatch(), StopToken(), [&](std::stop_token stop, OperationProgress& progress) {
            Core::QuickCleaner::ScanSizes(
                *items, [&](const std::wstring& title) { progress.Report(L::T(L"Scanning: ") + L::T(title)); }, stop);
        });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed)
        Core::AppLog::Write(L"Quick cleanup scan failed: " +
                            Core::Text::OneLine(Core::ExceptionMessage(bar_.Op().Failure())));
    Render();
}

Task<> OptimizerCleanupTab::CleanAsync() {
    if (Busy()) co_return;
    if (CleanupModel::SelectedIndexes(*items_).empty()) co_return;
    const auto page = Hold();
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Confirm cleanup"),
                                                 CleanupModel::ConfirmMessage(*items_), L::T(L"Clean now"), true);
    if (!page || !confirmed) co_return;
    // The clean and its re-measure are one flow: the ticks stay fixed until both ended.
    std::optional<OperationFlow> flow = bar_.Begin();
    if (!flow) co_return;

    // The engine cleans copies of the ticked targets; their outcomes go back to the cards.
    Items chosen;
    for (const size_t i : CleanupModel::SelectedIndexes(*items_)) chosen.push_back((*items_)[i]);
    const std::shared_ptr<Items> items = items_;
    Render();
    Core::CleanupRunReport report;
    const OperationEnd cleaned = co_await bar_.Run(
        L::T(L"Cleaning..."), AttachedWatch(), StopToken(), [&](std::stop_token stop, OperationProgress& progress) {
            report = Core::QuickCleaner::Clean(
                chosen, [&](const std::wstring& title) { progress.Report(L::T(L"Cleaning: ") + L::T(title)); }, stop);
        });
    if (!page) co_return;
    CleanupModel::TakeStatuses(*items, chosen);
    if (cleaned == OperationEnd::Finished) {
        // The sizes after cleaning; stopping this still leaves the summary to show.
        (void)co_await bar_.Run(L::T(L"Measuring again..."), AttachedWatch(), StopToken(),
                                [&](std::stop_token stop, OperationProgress&) {
                                    Core::QuickCleaner::ScanSizes(*items, {}, stop);
                                });
        if (!page) co_return;
    }
    flow.reset();  // the result below is only told: the ticks are free again
    Render();
    if (windowClosed_) co_return;
    if (cleaned == OperationEnd::Failed) {
        (void)co_await Kit::Error(Owner(), L::T(L"Cleanup failed"),
                                  Core::Text::Shown(Core::ExceptionMessage(bar_.Op().Failure())));
    } else if (cleaned == OperationEnd::Finished) {
        (void)co_await Kit::Info(Owner(), L::T(L"Quick cleanup"), CleanupModel::ResultMessage(report));
    }
}

}  // namespace Vantorel::Ui
