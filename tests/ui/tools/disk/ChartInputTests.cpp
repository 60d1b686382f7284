// The chart's input rules without a window: hover, selection and activation from pointer
// events, and moving the selection through the tree with keys.
#include "app/L.h"
#include "core/support/Text.h"
#include "tools/spaces/SystemSpaces.h"
#include "ui/tools/disk/ChartInput.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskNames.h"

#include <gtest/gtest.h>

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using Fixture::MemoryDisk;
using ChartTrees::Child;

// C:\R: a (60: a1 40, a2 20), b (30), z (0 bytes), c (10).
Core::DiskTree Sample() {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 40);
    disk.File(L"C:\\R\\a\\a2", 20);
    disk.File(L"C:\\R\\b", 30);
    disk.File(L"C:\\R\\z", 0);
    disk.File(L"C:\\R\\c", 10);
    return ChartTrees::Scan(disk, L"C:\\R");
}

struct Counts {
    int hover = 0, selection = 0, activated = 0;
    void Add(const ChartInput::Effects& e) {
        hover += e.HoverChanged;
        selection += e.SelectionChanged;
        activated += e.Activated != nullptr;
    }
};

TEST(ChartInput, HoverIsReportedOncePerNodeAndOnceOnLeaving) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const DiskNode* b = Child(*tree.Root(), L"b");
    ChartInput input;
    Counts n;
    n.Add(input.Move(a));
    n.Add(input.Move(a));
    n.Add(input.Move(a));
    EXPECT_EQ(n.hover, 1);
    const auto moved = input.Move(b);
    EXPECT_TRUE(moved.HoverChanged);
    EXPECT_EQ(moved.OldHovered, a);  // the tile to repaint in its own colour
    EXPECT_EQ(input.Hovered(), b);
    n = {};
    n.Add(input.Move(nullptr));  // over the background
    n.Add(input.Leave());
    n.Add(input.Leave());
    EXPECT_EQ(n.hover, 1);
    EXPECT_EQ(input.Hovered(), nullptr);
    EXPECT_EQ(n.selection + n.activated, 0);
}

TEST(ChartInput, PressesSelectAndDoubleClicksActivate) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const DiskNode* b = Child(*tree.Root(), L"b");
    struct Case {
        const char* what;
        const DiskNode* before;
        const DiskNode* hit;
        ChartButton button;
        int clicks;
        const DiskNode* after;
        bool selectionChanged, moved;
        const DiskNode* activated;
    };
    const Case cases[] = {
        {"left click", nullptr, a, ChartButton::Left, 1, a, true, true, nullptr},
        {"left click on the selection reports it again", a, a, ChartButton::Left, 1, a, true, false, nullptr},
        {"right click selects", a, b, ChartButton::Right, 1, b, true, true, nullptr},
        {"right click on the selection reports it again", b, b, ChartButton::Right, 1, b, true, false, nullptr},
        {"double click activates only", a, b, ChartButton::Left, 2, a, false, false, b},
        {"right double click selects", a, b, ChartButton::Right, 2, b, true, true, nullptr},
        {"middle button does nothing", a, b, ChartButton::Middle, 1, a, false, false, nullptr},
        {"a press on the background does nothing", a, nullptr, ChartButton::Left, 1, a, false, false, nullptr},
        {"a double click on the background does nothing", a, nullptr, ChartButton::Left, 2, a, false, false, nullptr},
    };
    for (const Case& c : cases) {
        ChartInput input;
        input.Select(c.before);
        const auto e = input.Press(c.hit, c.button, c.clicks);
        EXPECT_EQ(input.Selected(), c.after) << c.what;
        EXPECT_EQ(e.SelectionChanged, c.selectionChanged) << c.what;
        EXPECT_EQ(e.SelectionMoved, c.moved) << c.what;
        if (c.moved) {
            EXPECT_EQ(e.OldSelected, c.before) << c.what;
        }
        EXPECT_EQ(e.Activated, c.activated) << c.what;
        EXPECT_FALSE(e.HoverChanged) << c.what;
    }
}

TEST(ChartInput, KeysMoveTheSelectionThroughTheDrawnTree) {
    const auto tree = Sample();
    const DiskNode* root = tree.Root();
    const DiskNode* a = Child(*root, L"a");
    const DiskNode* a1 = Child(*a, L"a1");
    const DiskNode* a2 = Child(*a, L"a2");
    const DiskNode* b = Child(*root, L"b");
    const DiskNode* c = Child(*root, L"c");
    struct Case {
        const char* what;
        const DiskNode* before;
        ChartKey key;
        const DiskNode* after;  // null: no event
    };
    const Case cases[] = {
        {"nothing selected: any key starts at the first child", nullptr, ChartKey::Next, a},
        {"the root selected starts at its first child", root, ChartKey::Previous, a},
        {"next sibling", a, ChartKey::Next, b},
        {"a sibling of 0 bytes is not drawn and skipped", b, ChartKey::Next, c},
        {"no sibling after the last", c, ChartKey::Next, nullptr},
        {"previous skips the empty one too", c, ChartKey::Previous, b},
        {"no sibling before the first", a, ChartKey::Previous, nullptr},
        {"first sibling", c, ChartKey::First, a},
        {"last sibling", a, ChartKey::Last, c},
        {"last, already there", c, ChartKey::Last, nullptr},
        {"into a folder", a, ChartKey::Into, a1},
        {"into a file goes nowhere", b, ChartKey::Into, nullptr},
        {"next inside a folder", a1, ChartKey::Next, a2},
        {"out to the parent", a2, ChartKey::Out, a},
        {"never out above the shown node's children", a, ChartKey::Out, nullptr},
    };
    for (const Case& k : cases) {
        ChartInput input;
        input.Select(k.before);
        const auto e = input.Key(k.key, root);
        EXPECT_EQ(e.SelectionChanged, k.after != nullptr) << k.what;
        EXPECT_EQ(input.Selected(), k.after ? k.after : k.before) << k.what;
        EXPECT_EQ(e.Activated, nullptr) << k.what;
    }
}

TEST(ChartInput, EnterActivatesTheSelectionAndKeysNeedARoot) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    ChartInput input;
    EXPECT_EQ(input.Key(ChartKey::Activate, tree.Root()).Activated, nullptr);
    input.Select(a);
    const auto e = input.Key(ChartKey::Activate, tree.Root());
    EXPECT_EQ(e.Activated, a);
    EXPECT_FALSE(e.SelectionChanged);
    EXPECT_FALSE(input.Key(ChartKey::Next, nullptr).SelectionChanged);
    // A selection in another part of the tree (the chart now shows a sub-folder) starts over.
    const DiskNode* b = Child(*tree.Root(), L"b");
    input.Select(b);
    input.Key(ChartKey::Next, a);
    EXPECT_EQ(input.Selected(), Child(*a, L"a1"));
}

TEST(ChartInput, ANewTreeForgetsTheHoveredNodeButNotTheOwnersSelection) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    ChartInput input;
    input.Move(a);
    input.Select(a);
    input.ForgetHover();
    EXPECT_EQ(input.Hovered(), nullptr);
    EXPECT_EQ(input.Selected(), a);
    EXPECT_TRUE(input.Move(a).HoverChanged);
}

TEST(DiskNames, TheAggregateIsNamedInTheUsersLanguage) {
    MemoryDisk disk;
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\F\\f" + std::to_wstring(i), 10 + i);
    const auto tree = ChartTrees::Scan(disk, L"C:\\F");
    const DiskNode* aggregate = nullptr;
    for (const DiskNode* c : tree.Root()->Children()) {
        if (c->IsAggregate()) aggregate = c;
    }
    ASSERT_NE(aggregate, nullptr);
    EXPECT_EQ(DiskNames::DisplayName(aggregate), L"(2 smaller files)");
    L::Vi = true;
    EXPECT_EQ(DiskNames::DisplayName(aggregate), L"(2 file nhỏ hơn)");
    L::Vi = false;
    EXPECT_EQ(DiskNames::DisplayName(tree.Root()->Children()[0]), L"f1501");
    EXPECT_EQ(DiskNames::DisplayName(nullptr), L"");
}

TEST(DiskNames, AStorageActionsInUseNoteIsTranslatedByThePageAndOtherTextsStayAsTheyAre) {
    const std::wstring note = Core::SystemSpaces::InUseNote(12);
    EXPECT_EQ(note, L"12 items are in use and were skipped.");
    EXPECT_EQ(Core::SystemSpaces::InUseCount(note), 12);
    for (const wchar_t* other : {L"items are in use and were skipped.", L" items are in use and were skipped.",
                                 L"x2 items are in use and were skipped.", L"the folder could not be read: C:\\x"})
        EXPECT_EQ(Core::SystemSpaces::InUseCount(other), std::nullopt) << Core::Text::ToUtf8(other);
    L::Vi = true;
    EXPECT_EQ(DiskNames::ActionOutcome(note), L"12 mục đang được dùng nên đã bỏ qua.");
    EXPECT_EQ(DiskNames::ActionOutcome(L"exit code 5"), L"exit code 5");
    L::Vi = false;
    EXPECT_EQ(DiskNames::ActionOutcome(note), note);
}

}  // namespace
}  // namespace Vantorel::Ui
