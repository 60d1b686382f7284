#include "ui/tools/optimizer/OptimizerStartupTab.h"

#include <algorithm>
#include <utility>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/processes/Processes.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"
#include "ui/lists/RowBadges.h"
#include "ui/tools/optimizer/OptimizerBanner.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
constexpr float StartupCardHeight = 84;

StartupFacts FactsOf(const Core::StartupEntry& entry) {
    return {entry.Name, entry.Command, entry.SourceLabel(), entry.Enabled, entry.Broken,
            !entry.FilePath || entry.FilePath->empty()};
}
}  // namespace

OptimizerStartupTab::OptimizerStartupTab(Page& page) : PagePartOf(page) {
    auto search = std::make_unique<EditNode>(L::T(L"Search startup items..."));
    search->id = L"startup.search";
    search->height = 34;
    search->minW = 240;
    search->onChanged = Bound([](OptimizerStartupTab& tab, const std::wstring&) { tab.Render(); });
    search_ = search.get();
    auto reload = Kit::Btn(L::T(L"Reload").c_str(), CommonIcons::Refresh, BtnClass::Default,
                           Bound([](OptimizerStartupTab& tab) { Fire(tab.LoadAsync()); }), 34);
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
        if (shown_.empty()) {
            p.Text(L::T(L"No startup entries found."), content, TextStyle{12.5f, 400, false}, pal.SubText, under);
            return;
        }
        const StartupFacts& entry = facts_[shown_[static_cast<size_t>(card)]];
        GdiTextMeasurer measurer(p.Scale());
        p.Text(StartupModel::Name(entry), {content.x, content.y + 8, content.w, 20}, TextStyle{13.5f, 600, false},
               pal.Text, under);
        RowBadges::Paint(p, measurer, StartupModel::Badges(entry), content.x, content.y + 31, content.x + content.w, under);
        p.Text(StartupModel::Command(entry), {content.x, content.y + 53, content.w, content.h - 57},
               TextStyle{11.5f, 400, false}, pal.SubText, under, TextOptions{true, TextAlign::Left, false});
    };
    cards->cardText = [this](int card) {
        if (shown_.empty()) return L::T(L"No startup entries found.");
        return StartupModel::CardText(facts_[shown_[static_cast<size_t>(card)]]);
    };
    cards->buttonText = [this](int card, int button) {
        const auto buttons = StartupModel::Buttons(facts_[shown_[static_cast<size_t>(card)]]);
        return StartupModel::ButtonText(buttons[static_cast<size_t>(button)]);
    };
    cards->checkTip = L::T(L"Enable or disable this startup item");
    cards->isChecked = [this](int card) {
        return !shown_.empty() && facts_[shown_[static_cast<size_t>(card)]].enabled;
    };
    cards->onToggle = Bound([](OptimizerStartupTab& tab, int card) {
        if (!tab.shown_.empty()) Fire(tab.ToggleAsync(tab.shown_[static_cast<size_t>(card)]));
    });
    cards->onButton = Bound([](OptimizerStartupTab& tab, int card, int button) { tab.Press(card, button); });
    cards_ = cards.get();

    auto status = bar_.Status();
    status->id = L"startup.summary";
    auto stop = bar_.StopButton();
    stop->id = L"startup.stop";
    auto bottom = Kit::Rows(L"Auto,Auto", Kit::Cols(L"*,Auto", std::move(status), std::move(stop)), bar_.Progress());
    bottom->margin = {0, 10, 0, 0};
    bar_.DisableWhileBusy(reload_);

    SetView(Kit::Rows(L"Auto,Auto,*,Auto",
                      OptimizerBanner(L::T(L"Toggle startup programs on or off without deleting their registration (synced "
                                           L"with Task Manager). Broken entries whose file no longer exists can be removed "
                                           L"safely.")),
                      std::move(searchRow), std::move(cards), std::move(bottom)));
    Render();
}

void OptimizerStartupTab::Render() {
    shown_ = StartupModel::Shown(facts_, search_->Text());
    std::vector<CardShape> shapes;
    for (const size_t i : shown_) shapes.push_back({true, static_cast<int>(StartupModel::Buttons(facts_[i]).size())});
    if (shapes.empty()) shapes.push_back({false, 0});  // the one card that says so
    cards_->SetCards(std::move(shapes));
    // From the first load on the summary says what the list holds, none included; before it
    // the line is left to the load.
    if (!bar_.Busy() && loaded_) bar_.SetText(StartupModel::Summary(facts_, shown_.size()));
}

void OptimizerStartupTab::Press(int card, int button) {
    if (shown_.empty()) return;
    const size_t index = shown_[static_cast<size_t>(card)];
    switch (StartupModel::Buttons(facts_[index])[static_cast<size_t>(button)]) {
        case StartupModel::Button::ShowInExplorer: Fire(ShowFileAsync(index)); break;
        case StartupModel::Button::OpenRegistry: (void)Core::Processes::OpenRegedit(entries_[index].RunKey); break;
        case StartupModel::Button::Remove: Fire(RemoveAsync(index)); break;
    }
}

Task<> OptimizerStartupTab::LoadAsync() {
    if (bar_.Busy()) co_return;
    const auto page = Hold();
    std::vector<Core::StartupEntry> loaded;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Loading..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { loaded = Core::StartupManager::Load(); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) {
        const std::wstring reason = Core::ExceptionMessage(bar_.Op().Failure());
        Core::AppLog::Write(L"Startup items could not be loaded: " + Core::Text::OneLine(reason));
        bar_.SetText(StartupModel::FailedLoad(reason));
        co_return;
    }
    if (end != OperationEnd::Finished) co_return;
    loaded_ = true;
    entries_ = std::move(loaded);
    facts_.clear();
    for (const Core::StartupEntry& entry : entries_) facts_.push_back(FactsOf(entry));
    Render();
}

Task<> OptimizerStartupTab::ToggleAsync(size_t index) {
    if (bar_.Busy() || index >= entries_.size()) co_return;
    const auto page = Hold();
    Core::StartupEntry entry = entries_[index];
    const bool on = !entry.Enabled;
    std::optional<std::wstring> refused;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Updating startup item..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { refused = Core::StartupManager::SetEnabled(entry, on); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) refused = Core::ExceptionMessage(bar_.Op().Failure());
    const bool changed = end == OperationEnd::Finished && !refused;
    if (changed) {
        entries_[index].Enabled = entry.Enabled;
        facts_[index].enabled = entry.Enabled;
    }
    Render();
    // The tick is told once it has really changed, on the card that shows the entry now.
    if (const auto card = std::find(shown_.begin(), shown_.end(), index); changed && card != shown_.end())
        cards_->CardChanged(static_cast<int>(card - shown_.begin()));
    if (refused)
        (void)co_await Kit::Error(Owner(), L::T(L"Could not update startup item"), Core::Text::Shown(*refused));
}

Task<> OptimizerStartupTab::ShowFileAsync(size_t index) {
    if (bar_.Busy() || index >= entries_.size()) co_return;
    const auto page = Hold();
    const Core::StartupEntry entry = entries_[index];
    const FileTest isFile = fileTest_;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Looking for the file..."), AttachedWatch(), StopToken(), [&](std::stop_token, OperationProgress&) {
            const auto exists = [&](const std::optional<std::wstring>& path) { return path && !path->empty() && isFile(*path); };
            if (exists(entry.TargetPath)) Core::Processes::ShowInExplorer(*entry.TargetPath);
            else if (exists(entry.FilePath)) Core::Processes::ShowInExplorer(*entry.FilePath);
        });
    if (!page || end == OperationEnd::Refused) co_return;
    Render();
}

Task<> OptimizerStartupTab::RemoveAsync(size_t index) {
    if (bar_.Busy() || index >= entries_.size()) co_return;
    const auto page = Hold();
    const Core::StartupEntry entry = entries_[index];
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Remove startup entry"),
                                                 StartupModel::RemoveQuestion(facts_[index]), L::T(L"Remove"), true);
    if (!page || !confirmed) co_return;
    std::optional<std::wstring> refused;
    const OperationEnd end = co_await bar_.Run(
        L::T(L"Removing startup entry..."), AttachedWatch(), StopToken(),
        [&](std::stop_token, OperationProgress&) { refused = Core::StartupManager::Remove(entry); });
    if (!page || end == OperationEnd::Refused) co_return;
    if (end == OperationEnd::Failed) refused = Core::ExceptionMessage(bar_.Op().Failure());
    if (refused) {
        (void)co_await Kit::Error(Owner(), L::T(L"Could not remove the entry"), Core::Text::Shown(*refused));
        if (!page) co_return;
    }
    co_await LoadAsync();
}

}  // namespace Vantorel::Ui
