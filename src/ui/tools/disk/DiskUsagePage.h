#pragma once
// Page 7 of the main window, "Disk usage": scans a drive or folder on a worker while the
// status line counts, then shows the tree in a treemap or a sunburst beside the largest items
// of the folder on screen and a detail pane for the selected item. Navigation by the charts,
// the list and the keys stays in sync; full screen hides everything but the chart. What is
// shown (the tree, the folder on screen, the selection, the list's items, detail and full
// screen) and how it moves is DiskNavigator's; the texts are DiskUsageModel's, the context
// menu's rules DiskUsageMenu's. This view shows the navigator's state, forwards the controls'
// events to it and runs the long operations (scans, deletions, a storage area's tools) on its
// OperationBar; DiskUsagePageMenu.cpp shows the menu and carries out its commands, and
// DiskUsagePageRules.cpp looks up the storage-area and installed-program rules on workers (they
// ask the guard, which reads the disk). UI thread only.
//
// No node is kept across a wait: a scan, a rescan or a deletion changes the tree, and what an
// operation acts on is found again by path afterwards.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/base/Native.h"
#include "core/processes/Processes.h"
#include "core/uninstall/ProgramEntry.h"
#include "tools/disk/DiskScanner.h"
#include "tools/disk/DiskTree.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/DeletionFlow.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/Page.h"
#include "ui/pages/ShellActions.h"
#include "tools/spaces/SpaceRule.h"
#include "ui/tools/disk/DiskNavigator.h"
#include "ui/tools/disk/DiskUsageMenu.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

class BoxNode;
class ButtonNode;
class ComboNode;
class DiskChartView;
class EditNode;
class SideFoldingNode;
class StackNode;
class SunburstView;
class TextNode;
class TreemapView;

class DiskUsagePage final : public PageOf<DiskUsagePage> {
public:
    // Runs the uninstall wizard for an installed program's folder (UninstallWizard::Run; tests
    // give their own).
    using WizardRun = std::function<Task<>(HWND owner, std::vector<std::shared_ptr<Core::ProgramEntry>> entries,
                                           bool scanOnly)>;
    [[nodiscard]] static std::shared_ptr<DiskUsagePage> Make(PageHost& host, WizardRun wizard);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] const Core::DiskNode* Root() const noexcept { return nav_.Root(); }
    [[nodiscard]] const Core::DiskNode* Current() const noexcept { return nav_.Current(); }
    [[nodiscard]] const Core::DiskNode* Selected() const noexcept { return nav_.Selected(); }
    [[nodiscard]] const std::vector<const Core::DiskNode*>& Items() const noexcept { return nav_.Items(); }
    [[nodiscard]] bool Expanded() const noexcept { return nav_.Expanded(); }
    [[nodiscard]] bool Busy() const noexcept { return bar_.Busy(); }
    [[nodiscard]] TreemapView& Treemap() const { return *treemap_; }
    [[nodiscard]] SunburstView& Sunburst() const { return *sunburst_; }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }

    // ---- actions (buttons, keys, list and charts) ----
    [[nodiscard]] Task<> ScanAsync();
    [[nodiscard]] Task<> RescanAsync(const Core::DiskNode* node);
    void Show(const Core::DiskNode* folder, const Core::DiskNode* toSelect);
    void Select(const Core::DiskNode* node, bool syncList);
    void Activate(const Core::DiskNode* node);
    void GoUp();
    void SetMode(bool sunburst);
    void SetDetailLevel(int level);
    void SetExpanded(bool on);
    // Sends the targets (the list's selection or the selected block) to the Recycle Bin or
    // deletes them permanently, after the guard and a confirmation; patches the tree.
    [[nodiscard]] Task<> DeleteAsync(bool recycle);
    // The context menu of the charts and the list for the selection, at a point of the screen;
    // it waits for the selection's rule when a worker still looks it up.
    void OpenMenu(HWND owner, POINT screen);
    // A worker still looks up the selection's storage-area or installed-program rule: its
    // line in the detail pane, "Remove safely" and the menu's entry wait for it.
    [[nodiscard]] bool LookingUpRule() const noexcept { return ruleWanted_.has_value(); }
    // Tests give the shell's Recycle Bin operation (Wine's shell has none).
    void SetShellDelete(Core::Native::ShellDelete shell) { shell_ = std::move(shell); }
    // Tests stand in for Explorer (and hold it as a share that stopped answering would).
    void SetExplorer(ExplorerShow show) { showInExplorer_ = std::move(show); }

private:
    DiskUsagePage(PageHost& host, WizardRun wizard);
    [[nodiscard]] NodePtr BuildPathRow();
    [[nodiscard]] NodePtr BuildChartCard();
    [[nodiscard]] NodePtr BuildSideColumn();
    void Wire(DiskChartView& chart);
    void OnShown() override;
    bool OnKey(const KeyPress& key) override;

    [[nodiscard]] Task<> BrowseAsync();
    // The finished tree, or nothing when the scan stopped, failed or the page went away.
    [[nodiscard]] Task<std::optional<Core::DiskTree>> RunScan(std::wstring path);
    [[nodiscard]] Task<> ShowProgressWhileBusy(std::shared_ptr<Core::DiskScanner> scanner);
    // Scans `path` again into the tree in place; the folder on screen and the selection are
    // found again by path. False when the scan did not finish or the folder left the tree.
    [[nodiscard]] Task<bool> RescanInPlace(std::wstring path);
    // Shows the navigator's folder (the charts' root, the title, the list), then its selection.
    void ShowFolder();
    // Shows the navigator's selection in the charts, the list and the detail pane; a selection
    // made in the list (`fromList`) keeps the list's other selected rows.
    void ShowSelection(bool fromList);
    using CommandTarget = DiskNavigator::CommandTarget;
    // What a command of the menu or the detail pane acts on, taken when it is asked for.
    [[nodiscard]] CommandTarget TargetNow() const;
    // A command of the menu or of a detail-pane button (DiskUsagePageMenu.cpp).
    void Run(DiskUsageMenu::Command command, const CommandTarget& target);
    [[nodiscard]] Task<> OpenMenuAsync(HWND owner, POINT screen);
    // Explorer at the path, from a worker: it looks first whether the path is a folder or a file.
    [[nodiscard]] Task<> ShowInExplorerAsync(std::wstring path);
    // Offers each item's storage-area rule first (one handled there leaves the list), then
    // deletes the rest.
    [[nodiscard]] Task<> DeleteTargetsAsync(bool recycle, std::vector<std::wstring> paths);
    // The paths' items through the deletion flow (the guard, a confirmation, each item checked
    // again as it goes); no storage-area rule is asked. The tree is patched by path afterwards.
    [[nodiscard]] Task<> DeletePathsAsync(bool recycle, std::vector<std::wstring> paths);
    [[nodiscard]] DeletionContext Context();
    // ---- the storage-area and installed-program rules (DiskUsagePageRules.cpp) ----
    // What an item's rule is looked up from, read from the tree on this thread.
    struct RuleQuery {
        RuleQuery(std::wstring p, bool d) : path(std::move(p)), directory(d) {}
        std::wstring path;
        bool directory;
    };
    // Nothing for an item no rule applies to (the tree's root, a group of small items).
    [[nodiscard]] static std::optional<RuleQuery> QueryOf(const Core::DiskNode* node);
    // Forgets the selection's rule and has a worker look up the new selection's.
    void LookUpSelectionRule(const Core::DiskNode* node);
    [[nodiscard]] Task<> LookUpSelectionRuleAsync();
    // The selection's rule: the one known, or one a worker looks up now.
    [[nodiscard]] Task<std::optional<Core::SpaceRule>> SelectionRuleAsync();
    // The rules of the items at `paths` (nothing for one the tree no longer holds), looked up on
    // a worker while the bar says so; nothing at all when the lookup was stopped or failed.
    [[nodiscard]] Task<std::optional<std::vector<std::optional<Core::SpaceRule>>>> RulesAsync(
        std::vector<std::wstring> paths);
    [[nodiscard]] Task<> SafeOrDeleteAsync(std::wstring path);
    // Offers the rule's actions; false when the caller is to delete the item normally.
    [[nodiscard]] Task<bool> SafeRemoveAsync(std::wstring path, int64_t size, Core::SpaceRule rule);
    // Brings the tree up to date with the disk at `path` after an outside change.
    [[nodiscard]] Task<> RefreshPath(std::wstring path);
    // The size of the path's node, when it is in the tree.
    [[nodiscard]] std::optional<int64_t> SizeInTree(const std::wstring& path) const;
    // The status line after a scan or a change; a drive's space is added once a worker read it.
    void Summarize(const std::wstring& prefix);
    [[nodiscard]] Task<> AddDriveSpace(std::wstring prefix, std::wstring drive);
    void UpdateButtons();
    void PaintRow(Painter& painter, size_t item, RowState state, const RectF& rect) const;

    WizardRun wizard_;
    OperationBar bar_;
    DeletionFlow flow_{bar_};
    std::optional<Core::SpaceRule> rule_;  // of the selected item, once a worker looked it up
    std::optional<RuleQuery> ruleWanted_;  // the selection whose rule is still to be looked up
    uint64_t ruleGeneration_ = 0;          // counts the selections
    Operation lookingUpRule_;              // a worker looks up the selection's rule
    std::shared_ptr<Core::DiskScanner> scanner_;  // of the running scan, for the progress line
    Core::Native::ShellDelete shell_ = Core::Native::ShellDelete::Real();
    ExplorerShow showInExplorer_ = &Core::Processes::ShowInExplorer;
    Operation showingInExplorer_;  // a worker waits for Explorer's look at the path
    DiskNavigator nav_;
    bool syncing_ = false;  // while the view sets the list's selection itself

    EditNode* pathBox_ = nullptr;
    ButtonNode* browse_ = nullptr;
    ButtonNode* scan_ = nullptr;
    ButtonNode* up_ = nullptr;
    ButtonNode* home_ = nullptr;
    ButtonNode* treemapButton_ = nullptr;
    ButtonNode* sunburstButton_ = nullptr;
    ButtonNode* rescan_ = nullptr;
    ButtonNode* fullScreen_ = nullptr;
    ButtonNode* safe_ = nullptr;
    ButtonNode* recycle_ = nullptr;
    ButtonNode* delete_ = nullptr;
    ButtonNode* quickRecycle_ = nullptr;
    ButtonNode* quickDelete_ = nullptr;
    ButtonNode* explorer_ = nullptr;
    ButtonNode* copyPath_ = nullptr;
    ComboNode* detail_ = nullptr;
    TreemapView* treemap_ = nullptr;
    SunburstView* sunburst_ = nullptr;
    VirtualListNode* list_ = nullptr;
    TextNode* folderTitle_ = nullptr;
    TextNode* hoverText_ = nullptr;
    TextNode* selectionText_ = nullptr;
    TextNode* detailTitle_ = nullptr;
    TextNode* detailText_ = nullptr;
    TextNode* status_ = nullptr;
    Node* header_ = nullptr;
    Node* pathRow_ = nullptr;
    Node* quickGroup_ = nullptr;
    SideFoldingNode* mainGrid_ = nullptr;
};

}  // namespace Vantorel::Ui
