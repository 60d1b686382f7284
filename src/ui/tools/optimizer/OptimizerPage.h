#pragma once
// The main window's "Windows optimizer" page: tabs over the system tools. Quick cleanup
// measures and cleans the nine junk targets of QuickCleaner; Startup apps lists what Windows
// starts at sign-in and switches, opens and removes entries through StartupManager; System
// tweaks detects, applies (after an optional restore point) and reverts SystemTweaks' items;
// Maintenance runs Windows' repair tools one at a time with their output live in a log. Every
// engine call runs on a worker under its tab's operation bar, which also runs one at a time.
// The rules live in the tab models (CleanupModel, StartupModel, TweaksModel,
// MaintenanceModel); this view wires them to the controls, one file per tab
// (OptimizerCleanupTab.cpp and its siblings). The first showing starts each tab's first
// load; later showings start nothing; Refresh reloads the tab on screen. UI thread only.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tools/startup/StartupManager.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/OptimizerCleanupTab.h"
#include "ui/tools/optimizer/OptimizerMaintenanceTab.h"
#include "ui/tools/optimizer/OptimizerTweaksTab.h"
#include "ui/tools/optimizer/StartupModel.h"

namespace Vantorel::Ui {
class ButtonNode;
class CardListNode;
class DeckNode;
class EditNode;
class TabStripNode;

class OptimizerPage final : public PageOf<OptimizerPage> {
public:
    [[nodiscard]] static std::shared_ptr<OptimizerPage> Make(PageHost& host);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] TabStripNode& Tabs() const { return *tabs_; }
    // The tree of a tab (each lives in a surface of its own, out of reach of the page's Find).
    [[nodiscard]] Node* TabView(int tab) const;
    [[nodiscard]] OptimizerCleanupTab& Cleanup() { return cleanup_; }
    [[nodiscard]] const std::vector<Core::StartupEntry>& Startup() const { return startupEntries_; }
    [[nodiscard]] const std::vector<size_t>& StartupShown() const { return startupShown_; }
    [[nodiscard]] CardListNode& StartupCards() const { return *startupCards_; }
    [[nodiscard]] EditNode& StartupSearch() const { return *startupSearch_; }
    [[nodiscard]] OperationBar& StartupBar() { return startupBar_; }
    [[nodiscard]] OptimizerTweaksTab& Tweaks() { return tweaks_; }
    [[nodiscard]] OptimizerMaintenanceTab& Maintenance() { return maintenance_; }

    // ---- actions (the buttons) ----
    void RefreshActiveTab();
    [[nodiscard]] Task<> LoadStartupAsync();
    // The entry at `index` of Startup(): switched to the other state, or removed.
    [[nodiscard]] Task<> ToggleStartupAsync(size_t index);
    [[nodiscard]] Task<> RemoveStartupAsync(size_t index);
    // The entry's program (or its Startup-folder file) selected in Explorer, when it exists.
    [[nodiscard]] Task<> ShowStartupFileAsync(size_t index);
    // Whether a startup entry's file exists, asked on a worker: a file on a share that stops
    // answering must hold no window. Tests hold it where Wine cannot make a share hang.
    using FileTest = std::function<bool(const std::wstring& path)>;
    void SetFileTest(FileTest test) { fileTest_ = std::move(test); }

private:
    explicit OptimizerPage(PageHost& host);
    void OnShown() override;
    // The main window closes: long work stops, and no dialog follows.
    void OnWindowClosed();

    [[nodiscard]] NodePtr BuildStartupView();
    void RenderStartup();
    void StartupButton(int card, int button);

    OptimizerCleanupTab cleanup_;
    std::vector<Core::StartupEntry> startupEntries_;  // changed only while startupBar_ is idle
    std::vector<StartupFacts> startupFacts_;           // of startupEntries_, same order
    std::vector<size_t> startupShown_;                 // entries the cards show, by the search
    bool startupLoaded_ = false;                       // a load has finished once
    OperationBar startupBar_;
    FileTest fileTest_ = &Core::StartupManager::SafeFileExists;
    OptimizerMaintenanceTab maintenance_;  // before the tweaks tab, which restarts Explorer through it
    OptimizerTweaksTab tweaks_;
    TabStripNode* tabs_ = nullptr;
    DeckNode* deck_ = nullptr;
    CardListNode* startupCards_ = nullptr;
    EditNode* startupSearch_ = nullptr;
    ButtonNode* reload_ = nullptr;
    bool loaded_ = false;  // the first showing started the first loads
};

}  // namespace Vantorel::Ui
