#pragma once
// The main window's "Windows optimizer" page: a tab strip over four tools, each a part of the
// page (PagePart.h) with its tree, its operation bar, its state and its flows, in a file of its
// own. Quick cleanup measures and cleans the junk targets of QuickCleaner; Startup apps lists
// what Windows starts at sign-in and switches, opens and removes entries; System tweaks
// detects, applies and reverts SystemTweaks' items; Maintenance runs Windows' repair tools
// with their output live in a log, and restarts Explorer for itself and for the tweaks.
//
// The page is the shell: the header with its Refresh (the tab on screen reloads), the strip
// and the deck; the first showing starts each tab's first load, so a tab is ready when
// chosen, and later showings start nothing; a closing window stops the tabs' work. The tab on
// screen hears that it is shown or hidden and gets the window keys. The tabs share the page's
// life (its detach ends their work). UI thread only.

#include <array>
#include <memory>

#include "ui/pages/Page.h"
#include "ui/tools/optimizer/OptimizerCleanupTab.h"
#include "ui/tools/optimizer/OptimizerMaintenanceTab.h"
#include "ui/tools/optimizer/OptimizerStartupTab.h"
#include "ui/tools/optimizer/OptimizerTweaksTab.h"

namespace Vantorel::Ui {
class DeckNode;
class TabStripNode;

class OptimizerPage final : public PageOf<OptimizerPage> {
public:
    [[nodiscard]] static std::shared_ptr<OptimizerPage> Make(PageHost& host);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] TabStripNode& Tabs() const { return *tabs_; }
    // The tree of a tab (each lives in a surface of its own, out of reach of the page's Find).
    [[nodiscard]] Node* TabView(int tab) const;
    [[nodiscard]] OptimizerCleanupTab& Cleanup() { return cleanup_; }
    [[nodiscard]] OptimizerStartupTab& Startup() { return startup_; }
    [[nodiscard]] OptimizerTweaksTab& Tweaks() { return tweaks_; }
    [[nodiscard]] OptimizerMaintenanceTab& Maintenance() { return maintenance_; }

private:
    explicit OptimizerPage(PageHost& host);
    void OnShown() override;
    void OnHidden() override;
    bool OnKey(const KeyPress& key) override;
    // The tabs in the strip's order.
    [[nodiscard]] std::array<PagePart*, 4> Parts();
    // The tab the strip shows is told it is on screen, the others that they are not.
    void RouteShown();
    void RefreshShownTab();
    // The main window closes: long work stops, and no dialog follows.
    void OnWindowClosed();

    OptimizerCleanupTab cleanup_;
    OptimizerStartupTab startup_;
    OptimizerMaintenanceTab maintenance_;  // before the tweaks tab, which restarts Explorer through it
    OptimizerTweaksTab tweaks_;
    TabStripNode* tabs_ = nullptr;
    DeckNode* deck_ = nullptr;
    bool loaded_ = false;  // the first showing started the first loads
};

}  // namespace Vantorel::Ui
