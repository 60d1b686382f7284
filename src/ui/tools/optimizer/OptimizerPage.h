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

#include "core/base/PathUtil.h"
#include "tools/cleanup/CleanupItem.h"
#include "tools/startup/StartupManager.h"
#include "tools/tweaks/SystemTweaks.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/MaintenanceModel.h"
#include "ui/tools/optimizer/StartupModel.h"
#include "ui/tools/optimizer/TweaksModel.h"

namespace Vantorel::Ui {
class ButtonNode;
class CheckNode;
class ComboNode;
class CardListNode;
class DeckNode;
class EditNode;
class LogBoxNode;
class TabStripNode;

class OptimizerPage final : public PageOf<OptimizerPage> {
public:
    using CleanupItems = std::vector<Core::CleanupItem>;

    [[nodiscard]] static std::shared_ptr<OptimizerPage> Make(PageHost& host);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] TabStripNode& Tabs() const { return *tabs_; }
    // The tree of a tab (each lives in a surface of its own, out of reach of the page's Find).
    [[nodiscard]] Node* TabView(int tab) const;
    [[nodiscard]] const CleanupItems& Cleanup() const { return *cleanupItems_; }
    [[nodiscard]] CardListNode& CleanupCards() const { return *cleanupCards_; }
    [[nodiscard]] OperationBar& CleanupBar() { return cleanupBar_; }
    [[nodiscard]] bool CleanupBusy() const noexcept { return cleaning_ || cleanupBar_.Busy(); }
    [[nodiscard]] const std::vector<Core::StartupEntry>& Startup() const { return startupEntries_; }
    [[nodiscard]] const std::vector<size_t>& StartupShown() const { return startupShown_; }
    [[nodiscard]] CardListNode& StartupCards() const { return *startupCards_; }
    [[nodiscard]] EditNode& StartupSearch() const { return *startupSearch_; }
    [[nodiscard]] OperationBar& StartupBar() { return startupBar_; }
    [[nodiscard]] const TweaksModel::Tweaks& Tweaks() const { return tweakFacts_; }
    [[nodiscard]] const std::vector<size_t>& TweaksShown() const { return tweaksShown_; }
    [[nodiscard]] CardListNode& TweakCards() const { return *tweakCards_; }
    [[nodiscard]] OperationBar& TweakBar() { return tweakBar_; }
    [[nodiscard]] LogBoxNode& MaintLog() const { return *maintLog_; }
    [[nodiscard]] OperationBar& MaintBar() { return maintBar_; }

    // ---- actions (the buttons) ----
    void RefreshActiveTab();
    [[nodiscard]] Task<> ScanCleanupAsync();
    [[nodiscard]] Task<> RunCleanupAsync();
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
    [[nodiscard]] Task<> RefreshTweaksAsync(bool preselect);
    [[nodiscard]] Task<> ApplyTweaksAsync();
    // The tweaks at these indexes of Tweaks(), after the question; one of them alone asks plainly.
    [[nodiscard]] Task<> RevertSingleTweakAsync(size_t index);
    [[nodiscard]] Task<> RevertTweaksAsync();
    // One repair command with its output in the log; Reset Winsock asks first.
    [[nodiscard]] Task<> RunMaintAsync(MaintCommand command);
    [[nodiscard]] Task<> RestartExplorerAsync();

private:
    explicit OptimizerPage(PageHost& host);
    void OnShown() override;
    // The main window closes: the size scan and the clean stop.
    void OnWindowClosed();

    [[nodiscard]] static NodePtr InfoBanner(std::wstring_view text);
    [[nodiscard]] NodePtr BuildCleanupView();
    void RenderCleanup();
    void UpdateCleanupSummary();
    void ToggleCleanup(int card);
    [[nodiscard]] NodePtr BuildStartupView();
    void RenderStartup();
    void StartupButton(int card, int button);
    [[nodiscard]] NodePtr BuildTweaksView();
    void RenderTweaks();
    void UpdateTweakSummary();
    // The detected states (and, after a preselecting check, the ticks) of the engine's records.
    void TakeTweakStates(const std::vector<size_t>& which, const std::vector<Core::TweakItem>& from, bool ticks);
    [[nodiscard]] Task<> ExecuteRevertAsync(std::vector<size_t> targets);
    // The result of a run, with the question to restart Explorer when a tweak needs it.
    [[nodiscard]] Task<> ShowTweakResult(std::wstring message, bool explorer);
    // Restarts Windows Explorer, one restart at a time whoever asks (the Maintenance tab, a
    // tweak): nothing, doing nothing, while one runs; else what the restart said (nothing when
    // it restarted, else why not).
    [[nodiscard]] Task<std::optional<std::optional<std::wstring>>> RestartExplorerOnce();
    [[nodiscard]] NodePtr BuildMaintenanceView();

    // Shared with the workers that measure and clean them; the page writes only Selected and
    // Status, and only while no worker runs over them.
    std::shared_ptr<CleanupItems> cleanupItems_;
    OperationBar cleanupBar_;
    std::vector<Core::StartupEntry> startupEntries_;  // changed only while startupBar_ is idle
    std::vector<StartupFacts> startupFacts_;           // of startupEntries_, same order
    std::vector<size_t> startupShown_;                 // entries the cards show, by the search
    bool startupLoaded_ = false;                       // a load has finished once
    OperationBar startupBar_;
    FileTest fileTest_ = &Core::PathUtil::FileExists;
    // Shared with the workers that detect, apply and revert (only while tweakBar_ runs).
    std::shared_ptr<std::vector<Core::TweakItem>> tweakItems_;
    TweaksModel::Tweaks tweakFacts_;  // what the cards show and the ticks; same order
    std::vector<size_t> tweaksShown_;
    OperationBar tweakBar_;
    OperationBar maintBar_;
    ButtonNode* explorerButton_ = nullptr;
    bool restartingExplorer_ = false;
    TabStripNode* tabs_ = nullptr;
    DeckNode* deck_ = nullptr;
    CardListNode* cleanupCards_ = nullptr;
    ButtonNode* scan_ = nullptr;
    ButtonNode* clean_ = nullptr;
    CardListNode* startupCards_ = nullptr;
    EditNode* startupSearch_ = nullptr;
    ButtonNode* reload_ = nullptr;
    CardListNode* tweakCards_ = nullptr;
    ComboNode* tweakFilter_ = nullptr;
    CheckNode* restorePoint_ = nullptr;
    ButtonNode* apply_ = nullptr;
    ButtonNode* restoreDefaults_ = nullptr;
    LogBoxNode* maintLog_ = nullptr;
    bool loaded_ = false;    // the first showing started the first loads
    bool cleaning_ = false;  // a clean and its re-measure run: the ticks are fixed
    bool windowClosed_ = false;  // the owner window is gone: long work stops, no dialog follows
};

}  // namespace Vantorel::Ui
