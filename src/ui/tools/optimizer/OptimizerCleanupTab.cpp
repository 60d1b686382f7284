// The "Quick cleanup" tab of the Windows optimizer: the junk targets measured, ticked and
// cleaned.
#include "ui/tools/optimizer/OptimizerPage.h"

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
#include "ui/tools/optimizer/CleanupModel.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
constexpr float CleanupCardHeight = 96;
}  // namespace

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
                     OptimizerBanner(L::T(L"Items marked DEFAULT are safe recommendations preselected for you. Tick or untick "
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

}  // namespace Vantorel::Ui
