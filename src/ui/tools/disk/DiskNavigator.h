#pragma once
// What the Disk usage page shows, with no window in it: the scanned tree, the folder on screen
// with the items its list shows, the selected node, the charts' detail level and full screen.
// How they move as the user navigates, how they follow the tree when a scan, a rescan or a
// deletion changes it, what a key does, which list row goes with the selection and what the
// commands can act on. The page shows what this holds (DiskUsageModel gives the texts).
//
// It owns the tree. A change of the tree keeps no node it replaced or took out: the folder on
// screen and the selection are found again by path, or leave with what went; Items() always
// lists the folder on screen as it is now. UI thread only.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/files/DeletionOutcome.h"
#include "tools/disk/DiskNode.h"
#include "tools/disk/DiskTree.h"
#include "ui/tools/disk/DiskDeletion.h"

namespace Vantorel::Ui {

// The window keys the page is offered, and what each does there.
enum class DiskKey : unsigned char { FullScreen, Escape, Backspace, Enter, Delete, ShiftDelete, Other };
enum class DiskKeyAction : unsigned char { None, ToggleFullScreen, LeaveFullScreen, GoUp, Open, Recycle, DeletePermanently };

class DiskNavigator {
public:
    DiskNavigator() = default;
    DiskNavigator(const DiskNavigator&) = delete;
    DiskNavigator& operator=(const DiskNavigator&) = delete;
    // A big tree takes a while to free: it goes on a thread of its own.
    ~DiskNavigator();

    // ---- what the page shows ----
    // Null before a scan.
    [[nodiscard]] const Core::DiskNode* Root() const noexcept { return tree_.Root(); }
    // The folder on screen: the charts' root, the folder the list shows.
    [[nodiscard]] const Core::DiskNode* Current() const noexcept { return current_; }
    [[nodiscard]] const Core::DiskNode* Selected() const noexcept { return selected_; }
    // The list's items: DiskUsageModel::ListItems of the folder on screen.
    [[nodiscard]] const std::vector<const Core::DiskNode*>& Items() const noexcept { return items_; }
    // The list binding's view of them: every item, in order (a row is its item's index).
    [[nodiscard]] const std::vector<size_t>& Visible() const noexcept { return visible_; }
    // What percentages are of: the folder on screen, else the root.
    [[nodiscard]] const Core::DiskNode* Base() const noexcept { return current_ ? current_ : tree_.Root(); }
    // The node of a path in the tree (DiskUsageModel::Find); null outside it.
    [[nodiscard]] const Core::DiskNode* Find(std::wstring_view path) const;

    // ---- navigation ----
    // `folder` on screen with `toSelect` selected (either may be null).
    void Show(const Core::DiskNode* folder, const Core::DiskNode* toSelect);
    void Select(const Core::DiskNode* node) noexcept { selected_ = node; }
    // A double click, Enter or "Open folder" on `node`: on the folder on screen it goes up; a
    // folder with content opens; a node deeper down is shown in its own folder, selected.
    // False when nothing changes (a file or an empty folder of the folder on screen, a link).
    bool Activate(const Core::DiskNode* node);
    // To the parent of the folder on screen, that folder selected; false at the root.
    bool GoUp();
    // Back to the scanned folder, nothing selected; false without a tree.
    bool Home();

    // ---- the tree changing ----
    // A new scan: its root on screen, nothing selected.
    void SetTree(Core::DiskTree tree);
    // A rescan of the folder at `path` takes the place of what the tree held there; the folder
    // on screen (else that folder) and the selection are found again by path. False, and
    // nothing changes, when the path is no longer in the tree.
    bool Replace(std::wstring_view path, Core::DiskTree fresh);
    // The item at `path` is gone from the disk and leaves the tree; the folder on screen moves
    // out of it to its parent, and a selection inside it goes. A gone root takes the whole
    // tree. Nothing for a path outside the tree.
    void Remove(std::wstring_view path);
    // The file at `path` holds `size` bytes now; the folders above it follow.
    void Resize(std::wstring_view path, int64_t size);

    // ---- deletions ----
    // The items a deletion of `paths` takes as the tree holds them now, each found by its
    // path and named as the tree names it, with its scanned size; paths outside the tree and
    // the scanned folder itself are left out.
    [[nodiscard]] std::vector<DiskDeletion::Chosen> Deletable(const std::vector<std::wstring>& paths) const;
    // The tree follows a deletion (`outcomes[i]` is how `paths[i]` ended): what went or was
    // gone already leaves it, as Remove; nothing stays selected. Answers the folders that were
    // tried and stayed, in order: part of them may be gone, so they are to be scanned again.
    [[nodiscard]] std::vector<std::wstring> AfterDeletion(const std::vector<std::wstring>& paths,
                                                          const std::vector<Core::DeletionOutcome>& outcomes);

    // ---- detail and full screen ----
    // 0 low, 1 medium, 2 high.
    [[nodiscard]] int DetailLevel() const noexcept { return detailLevel_; }
    void SetDetailLevel(int level) noexcept { detailLevel_ = level; }
    // The treemap's and the sunburst's depth limits at the detail level.
    [[nodiscard]] std::pair<int, int> DepthLimits() const;
    // Full screen: only the chart is shown.
    [[nodiscard]] bool Expanded() const noexcept { return expanded_; }
    void SetExpanded(bool on) noexcept { expanded_ = on; }

    // ---- rules ----
    // What a key does; None leaves it to the window. While the page is busy only full screen
    // follows the keys.
    [[nodiscard]] DiskKeyAction ActionFor(DiskKey key, bool busy) const noexcept;

    // The list's selection once the selection moved: unchanged, or the one row holding the
    // selected node (-1: none). A move made in the list itself (`fromList`) keeps the list's
    // other selected rows.
    struct ListSelection {
        bool change = false;
        int row = -1;
    };
    [[nodiscard]] ListSelection ListSelectionAfterSelect(bool fromList, const std::vector<int>& selectedRows) const;
    // The items of the list's rows, in the rows' order; rows outside the list are left out.
    [[nodiscard]] std::vector<const Core::DiskNode*> ItemsAt(const std::vector<int>& rows) const;

    // What a command of the menu or the detail pane acts on, taken when it is asked for (the
    // list's selected rows given): the selected item's path (empty for none or the aggregate)
    // and the paths a deletion takes (DiskDeletion::Targets, nested ones left out).
    struct CommandTarget {
        std::wstring path;
        std::vector<std::wstring> targets;
    };
    [[nodiscard]] CommandTarget TargetOf(const std::vector<int>& listRows) const;
    // Which commands can act now.
    struct Enabled {
        bool pathCommands = false;  // Show in Explorer, Copy path: an item with a path of its own
        bool deletion = false;      // something a deletion takes
        bool up = false;            // the folder on screen has a parent
        bool rescan = false;        // a folder is on screen
        bool home = false;          // a tree was scanned
    };
    [[nodiscard]] Enabled EnabledFor(const std::vector<int>& listRows) const;

private:
    // Takes the node at `path` out of the tree as Remove does, leaving the list to the caller.
    void Detach(std::wstring_view path);
    // The navigator owns the tree: the only one that changes its nodes.
    [[nodiscard]] static Core::DiskNode* Owned(const Core::DiskNode* node) noexcept {
        return const_cast<Core::DiskNode*>(node);
    }

    Core::DiskTree tree_;
    const Core::DiskNode* current_ = nullptr;
    const Core::DiskNode* selected_ = nullptr;
    std::vector<const Core::DiskNode*> items_;
    std::vector<size_t> visible_;
    int detailLevel_ = 1;
    bool expanded_ = false;
};

}  // namespace Vantorel::Ui
