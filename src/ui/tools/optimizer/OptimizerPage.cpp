#include "ui/tools/optimizer/OptimizerPage.h"

#include "app/L.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/hosts/DeckNode.h"
#include "ui/hosts/TabStripNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/PageTable.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

std::shared_ptr<OptimizerPage> OptimizerPage::Make(PageHost& host) {
    return std::shared_ptr<OptimizerPage>(new OptimizerPage(host));
}

OptimizerPage::OptimizerPage(PageHost& host)
    : PageOf(host),
      cleanup_(*this),
      maintenance_(*this),
      tweaks_(*this, maintenance_) {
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
    deck->Add(cleanup_.View());
    deck->Add(BuildStartupView());
    deck->Add(tweaks_.View());
    deck->Add(maintenance_.View());
    auto tabs = std::make_unique<TabStripNode>(std::vector<std::wstring>{
        L::T(L"Quick cleanup"), L::T(L"Startup apps"), L::T(L"System tweaks"), L::T(L"Maintenance")});
    tabs->id = L"optimizer.tabs";
    tabs->SetAccessibleName(L::T(L"Windows optimizer"));
    tabs->margin = {0, 0, 0, 12};
    tabs->Bind(*deck);
    tabs_ = tabs.get();

    SetView(Kit::Rows(L"Auto,Auto,*", std::move(header), std::move(tabs), std::move(deck)));
    KeepUntilDetached(host.PageWindow().Closed.Subscribe([this] { OnWindowClosed(); }));
    RenderStartup();
}

Node* OptimizerPage::TabView(int tab) const { return deck_->Page(tab); }

void OptimizerPage::OnShown() {
    if (loaded_) return;
    loaded_ = true;
    Fire(cleanup_.ScanAsync());
    Fire(LoadStartupAsync());
    Fire(tweaks_.RefreshAsync(true));
}

void OptimizerPage::OnWindowClosed() {
    cleanup_.WindowClosed();
    maintenance_.WindowClosed();
    tweaks_.WindowClosed();
}

void OptimizerPage::RefreshActiveTab() {
    switch (tabs_->Current()) {
        case 0: Fire(cleanup_.ScanAsync()); break;
        case 1: Fire(LoadStartupAsync()); break;
        case 2: Fire(tweaks_.RefreshAsync(false)); break;
        case 3: maintenance_.Clear(); break;
        default: break;
    }
}

}  // namespace Vantorel::Ui
