// The "Startup apps" tab of the Windows optimizer: what Windows starts at sign-in, switched,
// opened and removed.
#include "ui/tools/optimizer/OptimizerPage.h"

#include <utility>

#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/controls/EditNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"
#include "ui/lists/RowBadges.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
constexpr float StartupCardHeight = 84;

StartupFacts FactsOf(const Core::StartupEntry& entry) {
    return {entry.Name, entry.Command, entry.SourceLabel(), entry.Enabled, entry.Broken,
            !entry.FilePath || entry.FilePath->empty()};
}
}  // namespace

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
    // From the first load on the summary says what the list holds, none included; before it
    // the line is left to the load.
    if (!startupBar_.Busy() && startupLoaded_) startupBar_.SetText(StartupModel::Summary(startupFacts_, startupShown_.size()));
}

void OptimizerPage::StartupButton(int card, int button) {
    if (startupShown_.empty()) return;
    const size_t index = startupShown_[static_cast<size_t>(card)];
    switch (StartupModel::Buttons(startupFacts_[index])[static_cast<size_t>(button)]) {
        case StartupModel::Button::ShowInExplorer: Fire(ShowStartupFileAsync(index)); break;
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
    startupLoaded_ = true;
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

Task<> OptimizerPage::ShowStartupFileAsync(size_t index) {
    if (startupBar_.Busy() || index >= startupEntries_.size()) co_return;
    const auto page = Hold();
    const Core::StartupEntry entry = startupEntries_[index];
    const FileTest isFile = fileTest_;
    const OperationEnd end = co_await startupBar_.Run(
        L::T(L"Looking for the file..."), AttachedWatch(), StopToken(), [&](std::stop_token, OperationProgress&) {
            const auto exists = [&](const std::optional<std::wstring>& path) { return path && !path->empty() && isFile(*path); };
            if (exists(entry.TargetPath)) Core::Processes::ShowInExplorer(*entry.TargetPath);
            else if (exists(entry.FilePath)) Core::Processes::ShowInExplorer(*entry.FilePath);
        });
    if (!page || end == OperationEnd::Refused) co_return;
    RenderStartup();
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

}  // namespace Vantorel::Ui
