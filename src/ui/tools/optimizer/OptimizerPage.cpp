#include "ui/tools/optimizer/OptimizerPage.h"

#include "app/L.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/PageTable.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

namespace {
// The tabs in the strip's order (Parts()).
enum OptimizerTabIndex : int { CleanupTab, StartupTab, TweaksTab, MaintenanceTab };
}  // namespace

std::shared_ptr<OptimizerPage> OptimizerPage::Make(PageHost& host) {
    return std::shared_ptr<OptimizerPage>(new OptimizerPage(host));
}

OptimizerPage::OptimizerPage(PageHost& host)
    : PageOf(host), cleanup_(*this), startup_(*this), maintenance_(*this), tweaks_(*this, maintenance_) {
    const PageSlot& slot = PageSlots()[PageIndex::WindowsOptimizer];
    auto refresh = Kit::Btn(L::T(L"Refresh").c_str(), CommonIcons::Refresh, BtnClass::Default,
                            Bound([](OptimizerPage& page) { page.RefreshShownTab(); }), 34);
    refresh->id = L"optimizer.refresh";
    auto header = Kit::PageHeader(
        slot.icon, L::T(slot.label),
        L::T(L"Clean junk caches, control startup apps, apply reversible Windows tweaks, and run built-in repair tools."),
        std::move(refresh));

    auto deck = std::make_unique<DeckNode>();
    deck_ = deck.get();
    for (PagePart* tab : Parts()) deck->Add(tab->View());
    auto tabs = std::make_unique<TabStripNode>(std::vector<std::wstring>{
        L::T(L"Quick cleanup"), L::T(L"Startup apps"), L::T(L"System tweaks"), L::T(L"Maintenance")});
    tabs->id = L"optimizer.tabs";
    tabs->SetAccessibleName(L::T(L"Windows optimizer"));
    tabs->margin = {0, 0, 0, 12};
    tabs->Bind(*deck);
    tabs->onChanged = Bound([](OptimizerPage& page, int) { page.RouteShown(); });
    tabs_ = tabs.get();

    SetView(Kit::Rows(L"Auto,Auto,*", std::move(header), std::move(tabs), std::move(deck)));
    KeepUntilDetached(host.PageWindow().Closed.Subscribe(Bound([](OptimizerPage& page) { page.OnWindowClosed(); })));
}

Node* OptimizerPage::TabView(int tab) const { return deck_->Page(tab); }

std::array<PagePart*, 4> OptimizerPage::Parts() { return {&cleanup_, &startup_, &tweaks_, &maintenance_}; }

void OptimizerPage::OnShown() {
    RouteShown();
    if (loaded_) return;
    loaded_ = true;
    Fire(cleanup_.ScanAsync());
    Fire(startup_.LoadAsync());
    Fire(tweaks_.RefreshAsync(true));
}

void OptimizerPage::OnHidden() {
    for (PagePart* tab : Parts()) tab->Hidden();
}

bool OptimizerPage::OnKey(const KeyPress& key) { return Parts()[static_cast<size_t>(tabs_->Current())]->Key(key); }

void OptimizerPage::RouteShown() {
    const auto parts = Parts();
    for (size_t tab = 0; tab < parts.size(); ++tab)
        if (static_cast<int>(tab) != tabs_->Current()) parts[tab]->Hidden();
    parts[static_cast<size_t>(tabs_->Current())]->Shown();
}

void OptimizerPage::OnWindowClosed() {
    cleanup_.WindowClosed();
    maintenance_.WindowClosed();
    tweaks_.WindowClosed();
}

void OptimizerPage::RefreshShownTab() {
    switch (tabs_->Current()) {
        case CleanupTab: Fire(cleanup_.ScanAsync()); break;
        case StartupTab: Fire(startup_.LoadAsync()); break;
        case TweaksTab: Fire(tweaks_.RefreshAsync(false)); break;
        case MaintenanceTab: maintenance_.Clear(); break;
        default: break;
    }
}

}  // namespace Vantorel::Ui
