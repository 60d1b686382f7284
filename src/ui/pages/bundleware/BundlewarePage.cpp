#include "ui/pages/bundleware/BundlewarePage.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/shell/SafeMode.h"
#include "core/support/ExceptionText.h"
#include "core/uninstall/ScanTarget.h"
#include "ui/controls/ButtonNode.h"
#include "ui/controls/CardListNode.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/graphics/Palette.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/kit/Kit.h"
#include "ui/layout/Visuals.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/wizard/UninstallWizard.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

constexpr float Tile = 36, NameHeight = 20, BadgeRow = 22, EvidenceLine = 15, CardPadding = 14;
constexpr TextStyle NameStyle{14, 600, false};
constexpr TextStyle EvidenceStyle{11.5f, 400, false};

}  // namespace

std::shared_ptr<BundlewarePage> BundlewarePage::Make(PageHost& host) {
    std::shared_ptr<BundlewarePage> page(new BundlewarePage(host));
    Fire(page->ScanAsync());
    return page;
}

BundlewarePage::BundlewarePage(PageHost& host) : PageOf(host) {
    auto scan = Kit::Btn(L::T(L"Scan again").c_str(), CommonIcons::Refresh, BtnClass::Default,
                         Bound([](BundlewarePage& page) { Fire(page.ScanAsync()); }), 34);
    scan->va = Align::Center;
    scan->id = L"bundled.scan";
    scan_ = scan.get();
    auto header = Kit::PageHeader(PageSlots()[PageIndex::BundledApps].icon, L::T(L"Bundled apps"),
                                  L::T(L"Antivirus trials, PC optimizers, toolbars and browsers commonly bundled with "
                                       L"other installers \u2014 and what their uninstallers leave behind."),
                                  std::move(scan));

    auto tipIcon = std::make_unique<IconNode>(CommonIcons::Info, 18.0f, Ink::V(Colors::Accent));
    auto tipText = Kit::Text(
        L::T(L"Tip: run the vendor's own uninstaller first (it is started for you), then let the scan remove drivers, "
             L"services, scheduled tasks and folders it leaves. If files stay locked, use Safe Mode or the vendor's "
             L"official removal tool."),
        12, 400, Key::SubText, true);
    tipText->margin = {10, 0, 0, 0};
    auto tip = Kit::Card(Kit::Cols(L"Auto,*", std::move(tipIcon), std::move(tipText)), 12);
    tip->margin = {0, 0, 0, 12};
    tip->id = L"bundled.tip";

    SetView(Kit::Rows(L"Auto,Auto,*,Auto", std::move(header), std::move(tip), BuildCards(), BuildBottomBar()));
    removal_.DisableWhileBusy(remove_, scan_);
    restart_.DisableWhileBusy(safeMode_);
    KeepUntilDetached(AppState::OnProgramsChanged(Bound([](BundlewarePage& page) {
        if (!page.Scanning()) Fire(page.ScanAsync());
    })));
}

NodePtr BundlewarePage::BuildCards() {
    auto cards = std::make_unique<CardListNode>();
    cards->id = L"bundled.cards";
    cards->accessibleName = L::T(L"Bundled apps");
    cards->buttonWidth = 190;
    cards->paintCard = [this](Painter& p, int card, const RectF& content, Rgba background) {
        PaintCard(p, card, content, background);
    };
    cards->cardText = [this](int card) { return BundlewareModel::SpokenText(shown_.at(static_cast<size_t>(card))); };
    cards->buttonText = [](int, int) { return L::T(L"Official removal tool"); };
    cards->isChecked = [this](int card) { return model_.Hits().at(static_cast<size_t>(card)).Selected; };
    cards->onToggle = [this](int card) {
        const auto index = static_cast<size_t>(card);
        model_.SetSelected(index, !model_.Hits().at(index).Selected);
        cards_->CardChanged(card);
        UpdateSummary();
    };
    cards->onButton = [this](int card, int) {
        Core::Bundleware::OpenRemovalTool(*model_.Hits().at(static_cast<size_t>(card)).Signature);
    };
    cards_ = cards.get();

    auto icon = std::make_unique<IconNode>(CommonIcons::ShieldCheck, 30.0f, Ink::V(Colors::Success));
    icon->va = Align::Center;
    auto title = Kit::Text(L::T(L"Nothing found"), 15, 600, Key::Text, false);
    auto line = Kit::Text(L::T(L"No known bundled software or remnants found on this PC."), 12.5, 400, Key::SubText, true);
    auto lines = Kit::V(2, std::move(title), std::move(line));
    lines->margin = {14, 0, 0, 0};
    auto nothing = Kit::Card(Kit::Cols(L"Auto,*", std::move(icon), std::move(lines)), 20);
    nothing->id = L"bundled.nothingFound";
    nothing->va = Align::Start;
    nothing->SetVisible(false);
    nothingFound_ = nothing.get();
    return Kit::Rows(L"Auto,*", std::move(nothing), std::move(cards));
}

NodePtr BundlewarePage::BuildBottomBar() {
    auto summary = Kit::Text(L"", 12.5, 400, Key::SubText, false);
    summary->va = Align::Center;
    summary->id = L"bundled.summary";
    summary_ = summary.get();
    const bool safeBoot = Core::SafeMode::IsSafeModeBoot();
    auto safeMode = Kit::Btn(L::T(safeBoot ? L"Running in Safe Mode" : L"Restart in Safe Mode").c_str(),
                             CommonIcons::Restart, BtnClass::Warn,
                             Bound([](BundlewarePage& page) { Fire(page.SafeModeAsync()); }), 38);
    safeMode->margin = {8, 0, 8, 0};
    safeMode->tooltip = L::T(L"Security software protects its own files while it runs. In Safe Mode it does not load, "
                             L"so its leftovers can be deleted. Normal boot is restored automatically.");
    safeMode->id = L"bundled.safeMode";
    safeMode->SetEnabled(!safeBoot);
    safeMode_ = safeMode.get();
    auto remove = Kit::Btn(L::T(L"Remove selected completely").c_str(), CommonIcons::DeleteItems, BtnClass::Danger,
                           Bound([](BundlewarePage& page) { Fire(page.RemoveAsync()); }), 38);
    remove->id = L"bundled.remove";
    remove->SetEnabled(false);
    remove_ = remove.get();
    auto bar = Kit::Cols(L"*,Auto,Auto", std::move(summary), std::move(safeMode), std::move(remove));
    bar->margin = {0, 12, 0, 0};
    return bar;
}

Task<> BundlewarePage::ScanAsync() {
    if (detection_.Busy()) co_return;
    const auto page = Hold();
    const std::wstring scanning = L::T(L"Scanning...");
    summary_->SetText(scanning);
    const AppState::Snapshot programs = AppState::Programs();
    std::vector<Core::BundleHit> hits;
    const OperationEnd end = co_await detection_.Run(scanning, AttachedWatch(), StopToken(),
                                                     [&](std::stop_token, OperationProgress&) {
                                                         hits = Core::Bundleware::Detect(*programs);
                                                     });
    if (end == OperationEnd::Failed) {
        // The cards of the last detection stay; the summary says why nothing changed.
        Core::AppLog::Write(L"Bundled apps: the detection failed: " + Core::ExceptionText(detection_.Failure()));
        summary_->SetText(L::T(L"The detection failed; the previous results are kept."));
        co_return;
    }
    if (end != OperationEnd::Finished) co_return;  // detached meanwhile
    model_.Load(std::move(hits));
    Render();
}

void BundlewarePage::Render() {
    shown_.clear();
    std::vector<CardShape> shapes;
    float height = 0;
    for (const auto& hit : model_.Hits()) {
        shown_.push_back(BundlewareModel::Card(hit));
        const BundleCard& card = shown_.back();
        shapes.push_back({true, card.removalTool.empty() ? 0 : 1});
        const size_t lines = card.evidence.size() + (card.more.empty() ? 0 : 1);
        height = std::max(height, 2 * CardPadding + NameHeight + BadgeRow + EvidenceLine * static_cast<float>(lines));
    }
    cards_->cardHeight = std::max(72.0f, height);
    cards_->SetCards(std::move(shapes));
    cards_->SetVisible(!shown_.empty());
    nothingFound_->SetVisible(shown_.empty());
    UpdateSummary();
}

void BundlewarePage::UpdateSummary() {
    summary_->SetText(model_.Summary());
    remove_->SetEnabled(!removal_.Busy() && !model_.Selected().empty());
}

void BundlewarePage::PaintCard(Painter& p, int index, const RectF& content, Rgba background) const {
    const BundleCard& card = shown_.at(static_cast<size_t>(index));
    const Palette& pal = p.Colors();
    const RectF tile{content.x, content.y + (content.h - Tile) / 2, Tile, Tile};
    p.Round(tile, 9, WithAlpha(card.colour, 34));
    p.Icon(CommonIcons::ShieldAlert, {tile.x + 9, tile.y + 9, 18, 18}, card.colour);

    const float x = tile.Right() + 10;
    const float w = std::max(0.0f, content.Right() - 10 - x);
    float y = content.y + (content.h - (cards_->cardHeight - 2 * CardPadding)) / 2;
    p.Text(card.name, {x, y, w, NameHeight}, NameStyle, pal.Text, background);
    y += NameHeight + 2;
    GdiTextMeasurer measurer(p.Scale());
    RowBadges::Paint(p, measurer, card.badges, x, y, x + w, background);
    y += BadgeRow;
    for (const auto& line : card.evidence) {
        p.Text(line, {x, y, w, EvidenceLine}, EvidenceStyle, pal.SubText, background);
        y += EvidenceLine;
    }
    if (!card.more.empty()) p.Text(card.more, {x, y, w, EvidenceLine}, EvidenceStyle, pal.SubText, background);
}

Task<> BundlewarePage::RemoveAsync() {
    // A second press while the processes close or the wizard runs does nothing.
    const auto page = Hold();
    const std::vector<Core::BundleHit> selected = model_.Selected();
    if (selected.empty()) co_return;
    const std::optional<OperationFlow> flow = removal_.Begin();
    if (!flow) co_return;
    const bool confirmed = co_await Kit::Confirm(Owner(), L::T(L"Remove bundled software"),
                                                 BundlewareModel::ConfirmText(selected), L::T(L"Continue"), true);
    if (!page || !confirmed) co_return;

    const AppState::Snapshot programs = AppState::Programs();
    std::vector<Core::ScanTarget> targets;
    for (const auto& hit : selected) {
        std::vector<Core::ScanTarget> own = Core::Bundleware::Targets(hit, *programs);
        std::move(own.begin(), own.end(), std::back_inserter(targets));
    }
    co_await Worker([&] {
        const std::vector<std::wstring> closed = Core::Bundleware::CloseProcesses(selected, *programs);
        if (closed.empty()) return;
        std::wstring line;
        for (const auto& name : closed) line += (line.empty() ? L"" : L", ") + name;
        Core::AppLog::Write(L"Closed: " + line);
    });
    if (!page) co_return;
    co_await UninstallWizard::RunTargets(Owner(), std::move(targets), BundlewareModel::WizardTitle(selected), false);
    if (!page) co_return;
    co_await AppState::ReloadAsync();  // its change event detects again
}

Task<> BundlewarePage::SafeModeAsync() {
    // From the press to the end of the tools' run: a second press asks and restarts nothing.
    const auto page = Hold();
    const std::optional<OperationFlow> flow = restart_.Begin();
    if (!flow) co_return;
    const bool confirmed = co_await Kit::Confirm(
        Owner(), L::T(L"Restart in Safe Mode"),
        L::T(L"Windows will restart into Safe Mode now and Vantorel opens there by itself. Normal boot is restored "
             L"automatically for the restart after that. Save your work first."),
        L::T(L"Restart now"), true);
    if (!page || !confirmed) co_return;
    const std::optional<std::wstring> error = co_await Worker([&] { return Core::SafeMode::ScheduleAndReboot(); });
    if (!page || !error) co_return;
    co_await Kit::Error(Owner(), L::T(L"Could not switch to Safe Mode"), *error);
}

}  // namespace Vantorel::Ui
