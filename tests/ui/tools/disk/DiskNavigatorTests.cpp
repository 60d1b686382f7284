// What the Disk usage page shows, without a window: the root before and after a scan, going
// into folders and back, the list's items, the selection kept or cleared when a rescan or a
// deletion changes the tree, the detail levels, the keys, the list row that goes with the
// selection, and what the commands act on.
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskNavigator.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using Fixture::MemoryDisk;
using Names = std::vector<std::wstring>;

// C:\R: a (a1 600, sub\deep 300), b 100, an empty folder, a link to a folder, an empty file.
Core::DiskTree Sample() {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 600);
    disk.File(L"C:\\R\\a\\sub\\deep", 300);
    disk.File(L"C:\\R\\b", 100);
    disk.Folder(L"C:\\R\\empty");
    disk.Reparse(L"C:\\R\\link", true, 0);
    disk.File(L"C:\\R\\zero", 0);
    return ChartTrees::Scan(disk, L"C:\\R");
}

// The rescan of C:\R\a: a1 of 700 bytes, and sub\deep only when `withSub`.
Core::DiskTree RescanOfA(bool withSub) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 700);
    if (withSub) disk.File(L"C:\\R\\a\\sub\\deep", 300);
    return ChartTrees::Scan(disk, L"C:\\R\\a");
}

Core::DeletionOutcome Ended(Core::DeletionEnd end) {
    Core::DeletionOutcome outcome;
    outcome.End = end;
    return outcome;
}

std::wstring PathOf(const DiskNode* node) { return node ? node->FullPath() : L"(none)"; }

Names NamesOf(const std::vector<const DiskNode*>& nodes) {
    Names names;
    for (const DiskNode* node : nodes) names.emplace_back(node->Name());
    return names;
}

// Reached from the root, each node still listed by its parent (not detached, not replaced).
bool InTree(const DiskNode* root, const DiskNode* node) {
    if (!node) return true;
    for (const DiskNode* n = node; n != root; n = n->Parent()) {
        if (!n || !n->Parent()) return false;
        const auto siblings = n->Parent()->Children();
        if (std::find(siblings.begin(), siblings.end(), n) == siblings.end()) return false;
    }
    return true;
}

// What the navigator shows holds together: every node in the tree, the list the folder's.
void ExpectWhole(const DiskNavigator& nav, const std::string& what) {
    EXPECT_TRUE(InTree(nav.Root(), nav.Current())) << what;
    EXPECT_TRUE(InTree(nav.Root(), nav.Selected())) << what;
    for (const DiskNode* item : nav.Items()) {
        EXPECT_TRUE(InTree(nav.Root(), item)) << what;
        EXPECT_EQ(item->Parent(), nav.Current()) << what;
    }
    ASSERT_EQ(nav.Visible().size(), nav.Items().size()) << what;
    for (size_t i = 0; i < nav.Visible().size(); ++i) EXPECT_EQ(nav.Visible()[i], i) << what;
}

const std::wstring R = L"C:\\R", A = L"C:\\R\\a", A1 = L"C:\\R\\a\\a1", B = L"C:\\R\\b", Sub = L"C:\\R\\a\\sub",
                   Deep = L"C:\\R\\a\\sub\\deep", Empty = L"C:\\R\\empty", Link = L"C:\\R\\link";

TEST(DiskNavigator, BeforeAScanNothingIsShownAfterItTheRootWithItsLargestItems) {
    DiskNavigator nav;
    EXPECT_EQ(nav.Root(), nullptr);
    EXPECT_EQ(nav.Current(), nullptr);
    EXPECT_EQ(nav.Selected(), nullptr);
    EXPECT_EQ(nav.Base(), nullptr);
    EXPECT_TRUE(nav.Items().empty());
    EXPECT_FALSE(nav.GoUp());
    EXPECT_FALSE(nav.Home());
    EXPECT_FALSE(nav.Activate(nullptr));
    EXPECT_EQ(nav.Find(R), nullptr);
    const auto none = nav.EnabledFor({});
    EXPECT_FALSE(none.pathCommands || none.deletion || none.up || none.rescan || none.home);

    nav.SetTree(Sample());
    ASSERT_NE(nav.Root(), nullptr);
    EXPECT_EQ(nav.Current(), nav.Root());
    EXPECT_EQ(nav.Base(), nav.Root());
    EXPECT_EQ(nav.Selected(), nullptr);
    // Largest first; folders always, files only when not empty.
    EXPECT_EQ(NamesOf(nav.Items()), (Names{L"a", L"b", L"empty", L"link"}));
    ExpectWhole(nav, "scanned");
    const auto scanned = nav.EnabledFor({});
    EXPECT_TRUE(scanned.home);
    EXPECT_TRUE(scanned.rescan);
    EXPECT_FALSE(scanned.up);

    // A new scan replaces the tree: its root on screen, the old selection gone.
    nav.Select(nav.Find(B));
    nav.SetTree(Sample());
    EXPECT_EQ(nav.Current(), nav.Root());
    EXPECT_EQ(nav.Selected(), nullptr);
    ExpectWhole(nav, "scanned again");
    nav.SetTree({});
    EXPECT_EQ(nav.Current(), nullptr);
    EXPECT_TRUE(nav.Items().empty());
}

TEST(DiskNavigator, GoingIntoFoldersAndBack) {
    DiskNavigator nav;
    nav.SetTree(Sample());
    struct Step {
        const char* what;
        std::function<bool(DiskNavigator&)> act;
        bool changed;
        std::wstring current, selected;
        Names items;
    };
    const auto activate = [](const std::wstring& path) {
        return [path](DiskNavigator& n) { return n.Activate(n.Find(path)); };
    };
    const auto goUp = [](DiskNavigator& n) { return n.GoUp(); };
    const Step steps[] = {
        {"a folder opens", activate(A), true, A, L"(none)", {L"a1", L"sub"}},
        {"a file of the folder on screen opens nothing", activate(A1), false, A, L"(none)", {L"a1", L"sub"}},
        {"a sub-folder opens", activate(Sub), true, Sub, L"(none)", {L"deep"}},
        {"up: the folder left is selected", goUp, true, A, Sub, {L"a1", L"sub"}},
        {"the folder on screen activated goes up", activate(A), true, R, A, {L"a", L"b", L"empty", L"link"}},
        {"a node deeper down is shown in its own folder", activate(Deep), true, Sub, Deep, {L"deep"}},
        {"home: the scanned folder, nothing selected", [](DiskNavigator& n) { return n.Home(); }, true, R, L"(none)",
         {L"a", L"b", L"empty", L"link"}},
        {"up at the root does nothing", goUp, false, R, L"(none)", {L"a", L"b", L"empty", L"link"}},
        {"an empty folder does not open", activate(Empty), false, R, L"(none)", {L"a", L"b", L"empty", L"link"}},
        {"a link is never entered", activate(Link), false, R, L"(none)", {L"a", L"b", L"empty", L"link"}},
        {"nothing to activate", activate(L"C:\\Elsewhere"), false, R, L"(none)", {L"a", L"b", L"empty", L"link"}},
    };
    for (const Step& step : steps) {
        EXPECT_EQ(step.act(nav), step.changed) << step.what;
        EXPECT_EQ(PathOf(nav.Current()), step.current) << step.what;
        EXPECT_EQ(PathOf(nav.Selected()), step.selected) << step.what;
        EXPECT_EQ(NamesOf(nav.Items()), step.items) << step.what;
        EXPECT_EQ(nav.Base(), nav.Current()) << step.what;
        EXPECT_EQ(nav.EnabledFor({}).up, nav.Current() != nav.Root()) << step.what;
        ExpectWhole(nav, step.what);
    }
}

TEST(DiskNavigator, ARescanFindsTheFolderOnScreenAndTheSelectionAgainByPath) {
    struct Case {
        const char* what;
        std::wstring folder, selected;  // shown before; L"" for no selection
        std::wstring rescanned;
        bool withSub;
        bool replaced;
        std::wstring current, selectedAfter;
    };
    const Case cases[] = {
        {"a selection still there is the new tree's node of its path", A, A1, A, true, true, A, A1},
        {"a selection that went is cleared", A, Deep, A, false, true, A, L"(none)"},
        {"a folder on screen that went gives way to the rescanned folder", Sub, Deep, A, false, true, A, L"(none)"},
        {"the folder on screen above the rescan stays", R, Deep, A, true, true, R, Deep},
        {"no selection stays none", A, L"", A, true, true, A, L"(none)"},
        {"a path no longer in the tree changes nothing", R, B, L"C:\\R\\gone", true, false, R, B},
    };
    for (const Case& c : cases) {
        DiskNavigator nav;
        nav.SetTree(Sample());
        const DiskNode* before = c.selected.empty() ? nullptr : nav.Find(c.selected);
        nav.Show(nav.Find(c.folder), before);
        const int64_t rootBefore = nav.Root()->Size();
        EXPECT_EQ(nav.Replace(c.rescanned, RescanOfA(c.withSub)), c.replaced) << c.what;
        EXPECT_EQ(PathOf(nav.Current()), c.current) << c.what;
        EXPECT_EQ(PathOf(nav.Selected()), c.selectedAfter) << c.what;
        ExpectWhole(nav, c.what);
        // The rescan's sizes reach the root: a1 grew by 100 bytes, sub went or stayed.
        if (c.replaced) {
            EXPECT_EQ(nav.Root()->Size(), rootBefore + 100 - (c.withSub ? 0 : 300)) << c.what;
        }
    }
    // The node found again is the new one: the old one is no longer listed.
    DiskNavigator nav;
    nav.SetTree(Sample());
    const DiskNode* old = nav.Find(A1);
    nav.Show(nav.Find(A), old);
    ASSERT_TRUE(nav.Replace(A, RescanOfA(true)));
    EXPECT_NE(nav.Selected(), old);
    EXPECT_EQ(nav.Selected()->Size(), 700);
    EXPECT_EQ(NamesOf(nav.Items()), (Names{L"a1", L"sub"}));
}

TEST(DiskNavigator, WhatADeletionTookLeavesTheTreeTheViewAndTheSelection) {
    struct Case {
        const char* what;
        std::wstring folder, selected;  // shown before; L"" for no selection
        std::wstring gone;
        std::wstring current, selectedAfter;
        Names items;
    };
    const Case cases[] = {
        {"a row beside the selection: the selection stays", R, A, B, R, A, {L"a", L"empty", L"link"}},
        {"the selected item", R, B, B, R, L"(none)", {L"a", L"empty", L"link"}},
        {"the folder that holds the selection", R, Deep, A, R, L"(none)", {L"b", L"empty", L"link"}},
        {"the folder on screen: its parent shows", Sub, Deep, Sub, A, L"(none)", {L"a1"}},
        {"a folder above the one on screen", Sub, L"", A, R, L"(none)", {L"b", L"empty", L"link"}},
        {"a path outside the tree changes nothing", A, A1, L"C:\\Other\\x", A, A1, {L"a1", L"sub"}},
        {"names differing only in case are one name", R, B, L"C:\\r\\B", R, L"(none)", {L"a", L"empty", L"link"}},
    };
    for (const Case& c : cases) {
        DiskNavigator nav;
        nav.SetTree(Sample());
        nav.Show(nav.Find(c.folder), c.selected.empty() ? nullptr : nav.Find(c.selected));
        nav.Remove(c.gone);
        EXPECT_EQ(PathOf(nav.Current()), c.current) << c.what;
        EXPECT_EQ(PathOf(nav.Selected()), c.selectedAfter) << c.what;
        EXPECT_EQ(NamesOf(nav.Items()), c.items) << c.what;
        ExpectWhole(nav, c.what);
    }
    // The totals above follow.
    DiskNavigator nav;
    nav.SetTree(Sample());
    nav.Remove(Deep);
    EXPECT_EQ(nav.Find(A)->Size(), 600);
    EXPECT_EQ(nav.Root()->Size(), 700);
    // A root that is gone takes the whole tree with it.
    nav.Show(nav.Find(A), nav.Find(A1));
    nav.Remove(R);
    EXPECT_EQ(nav.Root(), nullptr);
    EXPECT_EQ(nav.Current(), nullptr);
    EXPECT_EQ(nav.Selected(), nullptr);
    EXPECT_TRUE(nav.Items().empty());
}

TEST(DiskNavigator, ADeletionTakesTheItemsStillInTheTreeByTheirOwnNamesNeverTheScannedFolder) {
    DiskNavigator nav;
    nav.SetTree(Sample());
    const auto items = nav.Deletable({B, L"C:\\r\\A\\SUB", R, L"C:\\R\\gone", L"C:\\Other\\b", A1});
    std::vector<std::wstring> paths;
    std::vector<int64_t> sizes;
    for (const auto& item : items) {
        paths.push_back(item.path);
        sizes.push_back(item.size);
    }
    EXPECT_EQ(paths, (std::vector<std::wstring>{B, Sub, A1}));
    EXPECT_EQ(sizes, (std::vector<int64_t>{100, 300, 600}));
    EXPECT_TRUE(nav.Deletable({}).empty());
    EXPECT_TRUE(DiskNavigator().Deletable({B}).empty());
}

TEST(DiskNavigator, AfterADeletionWhatWentLeavesTheTreeAndTheFoldersThatStayedAreScannedAgain) {
    using Core::DeletionEnd;
    struct Case {
        const char* what;
        std::wstring folder, selected;  // shown before; L"" for no selection
        std::vector<std::wstring> paths;
        std::vector<DeletionEnd> ends;
        std::wstring current;
        Names items;
        std::vector<std::wstring> rescans;
    };
    const Case cases[] = {
        {"recycled and deleted items leave", R, A, {A, B}, {DeletionEnd::Recycled, DeletionEnd::Deleted}, R,
         {L"empty", L"link"}, {}},
        {"an item gone already leaves", R, B, {B}, {DeletionEnd::NotFound}, R, {L"a", L"empty", L"link"}, {}},
        {"a folder that stayed is scanned again, a file is not", R, A, {A, B}, {DeletionEnd::Failed, DeletionEnd::Failed},
         R, {L"a", L"b", L"empty", L"link"}, {A}},
        {"a link that stayed is no folder to scan", R, L"", {Link}, {DeletionEnd::Failed}, R,
         {L"a", L"b", L"empty", L"link"}, {}},
        {"refused, left for the restart or never tried: all stay", R, L"", {A, B, Empty},
         {DeletionEnd::Refused, DeletionEnd::AtRestart, DeletionEnd::NotTried}, R, {L"a", L"b", L"empty", L"link"}, {}},
        {"the folder on screen went: its parent shows", Sub, Deep, {Sub}, {DeletionEnd::Deleted}, A, {L"a1"}, {}},
        {"the folder on screen stayed and is scanned again", Sub, Deep, {A, Deep},
         {DeletionEnd::Failed, DeletionEnd::Recycled}, Sub, {}, {A}},
        {"a path outside the tree changes nothing", R, L"", {L"C:\\Other\\x"}, {DeletionEnd::Deleted}, R,
         {L"a", L"b", L"empty", L"link"}, {}},
    };
    for (const Case& c : cases) {
        DiskNavigator nav;
        nav.SetTree(Sample());
        nav.Show(nav.Find(c.folder), c.selected.empty() ? nullptr : nav.Find(c.selected));
        std::vector<Core::DeletionOutcome> outcomes;
        for (const DeletionEnd end : c.ends) outcomes.push_back(Ended(end));
        EXPECT_EQ(nav.AfterDeletion(c.paths, outcomes), c.rescans) << c.what;
        EXPECT_EQ(PathOf(nav.Current()), c.current) << c.what;
        EXPECT_EQ(nav.Selected(), nullptr) << c.what;  // nothing stays selected
        EXPECT_EQ(NamesOf(nav.Items()), c.items) << c.what;
        ExpectWhole(nav, c.what);
    }
    // The totals follow what left.
    DiskNavigator nav;
    nav.SetTree(Sample());
    (void)nav.AfterDeletion({Deep, B}, {Ended(DeletionEnd::Deleted), Ended(DeletionEnd::Recycled)});
    EXPECT_EQ(nav.Root()->Size(), 600);
}

TEST(DiskNavigator, AFileThatChangedSizeKeepsItsPlaceInTheViewAndTheTotalsFollow) {
    DiskNavigator nav;
    nav.SetTree(Sample());
    nav.Show(nav.Find(A), nav.Find(A1));
    nav.Resize(A1, 100);
    EXPECT_EQ(PathOf(nav.Current()), A);
    EXPECT_EQ(PathOf(nav.Selected()), A1);
    EXPECT_EQ(nav.Find(A1)->Size(), 100);
    EXPECT_EQ(nav.Find(A)->Size(), 400);
    EXPECT_EQ(nav.Root()->Size(), 500);
    EXPECT_EQ(NamesOf(nav.Items()), (Names{L"sub", L"a1"}));  // largest first again
    ExpectWhole(nav, "resized");
    nav.Resize(Sub, 5);  // a folder is rescanned, never resized
    EXPECT_EQ(nav.Find(Sub)->Size(), 300);
}

TEST(DiskNavigator, DetailLevelsSetTheChartsDepthLimits) {
    DiskNavigator nav;
    EXPECT_EQ(nav.DetailLevel(), 1);
    EXPECT_EQ(nav.DepthLimits(), std::pair(3, 4));
    struct Case {
        int level;
        std::pair<int, int> depths;
    };
    for (const Case& c : {Case{2, {5, 6}}, Case{0, {2, 3}}, Case{1, {3, 4}}, Case{-1, {2, 3}}, Case{9, {5, 6}}}) {
        nav.SetDetailLevel(c.level);
        EXPECT_EQ(nav.DetailLevel(), c.level);
        EXPECT_EQ(nav.DepthLimits(), c.depths) << c.level;
    }
}

TEST(DiskNavigator, WhatEachKeyDoesInAndOutOfFullScreenAndWhileBusy) {
    using K = DiskKey;
    using Do = DiskKeyAction;
    struct Case {
        DiskKey key;
        bool expanded, busy;
        DiskKeyAction action;
    };
    const Case cases[] = {
        {K::FullScreen, false, false, Do::ToggleFullScreen}, {K::FullScreen, true, true, Do::ToggleFullScreen},
        {K::Escape, true, false, Do::LeaveFullScreen},       {K::Escape, true, true, Do::LeaveFullScreen},
        {K::Escape, false, false, Do::None},                 {K::Backspace, false, false, Do::GoUp},
        {K::Backspace, true, false, Do::GoUp},               {K::Backspace, false, true, Do::None},
        {K::Enter, false, false, Do::Open},                  {K::Enter, false, true, Do::None},
        {K::Delete, false, false, Do::Recycle},              {K::ShiftDelete, true, false, Do::DeletePermanently},
        {K::Delete, false, true, Do::None},                  {K::ShiftDelete, false, true, Do::None},
        {K::Other, false, false, Do::None},
    };
    for (const Case& c : cases) {
        DiskNavigator nav;
        nav.SetExpanded(c.expanded);
        EXPECT_EQ(nav.Expanded(), c.expanded);
        EXPECT_EQ(nav.ActionFor(c.key, c.busy), c.action)
            << static_cast<int>(c.key) << " expanded " << c.expanded << " busy " << c.busy;
    }
}

TEST(DiskNavigator, TheListSelectsTheRowThatHoldsTheSelection) {
    // The root's rows: a 0, b 1, empty 2, link 3.
    struct Case {
        const char* what;
        std::wstring selected;  // L"" for none
        bool fromList;
        std::vector<int> rows;  // the list's selection now
        bool change;
        int row;
    };
    const Case cases[] = {
        {"a chart selects a row's item", A, false, {}, true, 0},
        {"a chart selects a node deeper down: the row that holds it", Deep, false, {2}, true, 0},
        {"a chart selects what the list already has", A, false, {0}, true, 0},
        {"the list keeps its other selected rows", A, true, {0, 1}, false, -1},
        {"from the list, a row it does not have selected yet", B, true, {0}, true, 1},
        {"a chart selects nothing: the list neither", L"", false, {1}, true, -1},
        {"the list selects nothing: cleared", L"", true, {}, true, -1},
        {"the folder on screen has no row", R, false, {1}, true, -1},
        {"from the list, a node without a row changes nothing", R, true, {1}, false, -1},
    };
    for (const Case& c : cases) {
        DiskNavigator nav;
        nav.SetTree(Sample());
        nav.Select(c.selected.empty() ? nullptr : nav.Find(c.selected));
        const auto after = nav.ListSelectionAfterSelect(c.fromList, c.rows);
        EXPECT_EQ(after.change, c.change) << c.what;
        if (after.change) {
            EXPECT_EQ(after.row, c.row) << c.what;
        }
    }
    DiskNavigator nav;
    nav.SetTree(Sample());
    EXPECT_EQ(NamesOf(nav.ItemsAt({3, 0, -1, 4, 99})), (Names{L"link", L"a"}));
}

TEST(DiskNavigator, CommandsActOnTheSelectedItemAndADeletionOnTheListsRowsOrTheSelectedBlock) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 600);
    disk.File(L"C:\\R\\a\\sub\\deep", 300);
    disk.File(L"C:\\R\\b", 100);
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\R\\many\\f" + std::to_wstring(i), 1);
    DiskNavigator nav;
    nav.SetTree(ChartTrees::Scan(disk, L"C:\\R"));
    ASSERT_EQ(NamesOf(nav.Items()), (Names{L"many", L"a", L"b"}));
    const DiskNode* aggregate = nullptr;
    for (const DiskNode* child : nav.Find(L"C:\\R\\many")->Children())
        if (child->IsAggregate()) aggregate = child;
    ASSERT_NE(aggregate, nullptr);
    struct Case {
        const char* what;
        const DiskNode* selected;
        std::vector<int> rows;
        std::wstring path;
        std::vector<std::wstring> targets;
    };
    const Case cases[] = {
        {"nothing selected", nullptr, {}, L"", {}},
        {"one row", nav.Find(B), {2}, B, {B}},
        {"two rows, the block among them", nav.Find(A), {1, 2}, A, {A, B}},
        {"two rows, a block elsewhere: the block", nav.Find(Deep), {1, 2}, Deep, {Deep}},
        {"the aggregate has no path and is never deleted", aggregate, {}, L"", {}},
        {"the scanned folder is never deleted", nav.Root(), {}, R, {}},
    };
    for (const Case& c : cases) {
        nav.Select(c.selected);
        const auto target = nav.TargetOf(c.rows);
        EXPECT_EQ(target.path, c.path) << c.what;
        EXPECT_EQ(target.targets, c.targets) << c.what;
        const auto enabled = nav.EnabledFor(c.rows);
        EXPECT_EQ(enabled.pathCommands, !c.path.empty()) << c.what;
        EXPECT_EQ(enabled.deletion, !c.targets.empty()) << c.what;
    }
}

}  // namespace
}  // namespace Vantorel::Ui
