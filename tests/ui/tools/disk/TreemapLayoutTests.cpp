#include "core/support/Text.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskColors.h"
#include "ui/tools/disk/TreemapLayout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>

namespace Vantorel::Ui {
namespace {

using Fixture::MemoryDisk;
using Item = TreemapLayout::Item;

std::vector<const Item*> ItemsAt(const TreemapLayout& layout, int depth) {
    std::vector<const Item*> found;
    for (const Item& i : layout.Items) {
        if (i.Depth == depth) found.push_back(&i);
    }
    return found;
}

TEST(TreemapLayout, AFileOrAnEmptyFolderIsOneTile) {
    MemoryDisk disk;
    disk.Folder(L"C:\\empty");
    disk.File(L"C:\\only\\zero", 0);  // a folder whose only child is empty shows nothing
    const auto empty = ChartTrees::Scan(disk, L"C:\\empty");
    const auto file = Core::DiskTree::OfFile(L"C:\\f.bin", 100, 0);
    for (const Core::DiskNode* root : {empty.Root(), file.Root()}) {
        TreemapLayout layout;
        layout.Layout(root, {300, 200}, 3);
        ASSERT_EQ(layout.Items.size(), 1u);
        const Item& tile = layout.Items[0];
        EXPECT_EQ(tile.Node, root);
        EXPECT_EQ(tile.Rect, (RectF{2, 2, 296, 196}));
        EXPECT_EQ(tile.Hue, 0);
        EXPECT_EQ(tile.Depth, 0);
        EXPECT_FALSE(tile.Titled);
        EXPECT_FALSE(tile.Nested);
    }
    const auto zero = ChartTrees::Scan(disk, L"C:\\only");
    TreemapLayout layout;
    layout.Layout(zero.Root(), {300, 200}, 3);
    EXPECT_TRUE(layout.Items.empty());
}

TEST(TreemapLayout, NothingWithoutARootOrRoom) {
    const auto tree = ChartTrees::OneFile();
    const struct {
        const Core::DiskNode* root;
        SizeF size;
    } cases[] = {{nullptr, {300, 200}}, {tree.Root(), {3.9f, 200}}, {tree.Root(), {200, 3}}, {tree.Root(), {0, 0}}};
    for (const auto& c : cases) {
        TreemapLayout layout;
        layout.Layout(c.root, c.size, 3);
        EXPECT_TRUE(layout.Items.empty());
        EXPECT_EQ(layout.HitTest({1, 1}), nullptr);
    }
}

TEST(TreemapLayout, TwoChildrenSixtyAndForty) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\sixty", 60);
    disk.File(L"C:\\R\\forty", 40);
    disk.File(L"C:\\R\\nothing", 0);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    TreemapLayout layout;
    layout.Layout(tree.Root(), {104, 54}, 3);
    ASSERT_EQ(layout.Items.size(), 2u);
    EXPECT_EQ(layout.Items[0].Node->Name(), L"sixty");
    EXPECT_EQ(layout.Items[0].Rect, (RectF{2, 2, 60, 50}));
    EXPECT_EQ(layout.Items[0].Hue, 0);
    EXPECT_EQ(layout.Items[1].Node->Name(), L"forty");
    EXPECT_EQ(layout.Items[1].Rect, (RectF{62, 2, 40, 50}));
    EXPECT_EQ(layout.Items[1].Hue, 1);
}

TEST(TreemapLayout, AreasFollowSizesAndTilesStayNearSquare) {
    std::mt19937 random(11);
    MemoryDisk disk;
    int64_t total = 0;
    for (int i = 0; i < 60; ++i) {
        const int64_t size = 1 + static_cast<int64_t>(random() % 100000);
        disk.File(L"C:\\R\\f" + std::to_wstring(i), size);
        total += size;
    }
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    for (SizeF size : {SizeF{1920, 1080}, SizeF{300, 900}, SizeF{804, 804}}) {
        TreemapLayout layout;
        layout.Layout(tree.Root(), size, 3);
        const double area = (size.w - 4.0) * (size.h - 4.0);
        double covered = 0, worstRatio = 0;
        for (const Item& item : layout.Items) {
            const double expected = area * static_cast<double>(item.Node->Size()) / static_cast<double>(total);
            const double actual = static_cast<double>(item.Rect.w) * item.Rect.h;
            EXPECT_NEAR(actual, expected, 1.0) << Core::Text::ToUtf8(item.Node->Name());
            EXPECT_GE(item.Rect.x, 2 - 1e-3);
            EXPECT_GE(item.Rect.y, 2 - 1e-3);
            EXPECT_LE(item.Rect.Right(), size.w - 2 + 1e-3);
            EXPECT_LE(item.Rect.Bottom(), size.h - 2 + 1e-3);
            covered += actual;
            if (item.Rect.w >= 20 && item.Rect.h >= 20)
                worstRatio = std::max(worstRatio, std::max(item.Rect.w / item.Rect.h, item.Rect.h / item.Rect.w) * 1.0);
        }
        // Tiles under 3 pixels are dropped; everything else covers the area once.
        EXPECT_NEAR(covered, area, area * 0.01);
        EXPECT_LT(worstRatio, 4.0);
    }
}

TEST(TreemapLayout, EqualChildrenInASquareAreSquares) {
    MemoryDisk disk;
    for (int i = 0; i < 16; ++i) disk.File(L"C:\\R\\f" + std::to_wstring(i), 100);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    TreemapLayout layout;
    layout.Layout(tree.Root(), {404, 404}, 3);
    ASSERT_EQ(layout.Items.size(), 16u);
    for (const Item& item : layout.Items) {
        EXPECT_NEAR(item.Rect.w, 100, 1e-3);
        EXPECT_NEAR(item.Rect.h, 100, 1e-3);
    }
}

// One folder that fills the layout area (the control less 2 pixels per side) on its own.
Core::DiskTree OneFolder(MemoryDisk& disk) {
    disk.File(L"C:\\R\\dir\\a", 30);
    disk.File(L"C:\\R\\dir\\b", 20);
    return ChartTrees::Scan(disk, L"C:\\R");
}

TEST(TreemapLayout, TitledFoldersByTheirSize) {
    const struct {
        SizeF area;
        bool titled, nested;
        RectF innerBounds;  // where the children must lie
    } cases[] = {
        {{50, 200}, false, false, {}},          // 50 wide, not more
        {{200, 42}, false, false, {}},          // 42 high, not more
        {{51, 43}, true, true, {5, 20, 45, 22}},  // inner area 45 × 22
        {{51, 30}, false, false, {}},           // too low for a header band
        {{51, 44}, true, true, {5, 20, 45, 23}},
        {{60, 45}, true, true, {5, 20, 54, 24}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.area.w << " x " << c.area.h);
        MemoryDisk disk;
        const auto tree = OneFolder(disk);
        TreemapLayout layout;
        layout.Layout(tree.Root(), {c.area.w + 4, c.area.h + 4}, 3);
        ASSERT_GE(layout.Items.size(), 1u);
        EXPECT_EQ(layout.Items[0].Titled, c.titled);
        EXPECT_EQ(layout.Items[0].Nested, c.nested);
        if (!c.nested) {
            EXPECT_EQ(layout.Items.size(), 1u);
            continue;
        }
        ASSERT_EQ(layout.Items.size(), 3u);
        double covered = 0;
        for (size_t i = 1; i < 3; ++i) {
            const RectF& r = layout.Items[i].Rect;
            EXPECT_EQ(layout.Items[i].Depth, 1);
            EXPECT_GE(r.x, c.innerBounds.x - 1e-3);
            EXPECT_GE(r.y, c.innerBounds.y - 1e-3);
            EXPECT_LE(r.Right(), c.innerBounds.Right() + 1e-3);
            EXPECT_LE(r.Bottom(), c.innerBounds.Bottom() + 1e-3);
            covered += r.w * r.h;
        }
        EXPECT_NEAR(covered, c.innerBounds.w * c.innerBounds.h, 1e-2);
    }
}

TEST(TreemapLayout, DepthLimitBoundsTheNesting) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\b\\c\\d\\leaf", 1000);
    disk.File(L"C:\\R\\other", 500);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const struct {
        int limit;
        int deepest;
    } cases[] = {{1, 0}, {2, 1}, {3, 2}, {5, 4}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.limit);
        TreemapLayout layout;
        layout.Layout(tree.Root(), {1200, 800}, c.limit);
        int deepest = 0;
        for (const Item& item : layout.Items) deepest = std::max(deepest, item.Depth);
        EXPECT_EQ(deepest, c.deepest);
        for (const Item* item : ItemsAt(layout, c.deepest)) {
            if (item->Node->IsDirectory()) {
                EXPECT_TRUE(item->Titled);  // big enough for a header, but never nested at the limit
                EXPECT_FALSE(item->Nested);
            }
        }
    }
}

TEST(TreemapLayout, BranchesTakeHuesByTheRule) {
    MemoryDisk disk;
    // "big" holds 90% of the root: its children are numbered afresh. "half" of "big" holds
    // 50% of big: it passes its own index to everything below it.
    disk.File(L"C:\\R\\big\\half\\x\\deep", 400);
    disk.File(L"C:\\R\\big\\half\\y", 50);
    disk.File(L"C:\\R\\big\\quarter", 250);
    disk.File(L"C:\\R\\big\\rest", 200);
    disk.File(L"C:\\R\\small", 100);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    TreemapLayout layout;
    layout.Layout(tree.Root(), {1600, 1200}, 6);
    auto hueOf = [&](std::wstring_view name) {
        for (const Item& i : layout.Items) {
            if (i.Node->Name() == name) return i.Hue;
        }
        ADD_FAILURE() << "no tile for " << Core::Text::ToUtf8(name);
        return -99;
    };
    EXPECT_EQ(hueOf(L"big"), 0);
    EXPECT_EQ(hueOf(L"small"), 1);
    EXPECT_EQ(hueOf(L"half"), 0);
    EXPECT_EQ(hueOf(L"quarter"), 1);
    EXPECT_EQ(hueOf(L"rest"), 2);
    EXPECT_EQ(hueOf(L"x"), 0);
    EXPECT_EQ(hueOf(L"y"), 0);
    EXPECT_EQ(hueOf(L"deep"), 0);
}

TEST(TreemapLayout, ItemsStopAtTheCapWhileTheLayoutFinishes) {
    MemoryDisk disk;
    for (int f = 0; f < 30; ++f) {
        for (int i = 0; i < 1000; ++i) disk.File(L"C:\\R\\d" + std::to_wstring(f) + L"\\f" + std::to_wstring(i), 1000 + i);
    }
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    TreemapLayout layout;
    layout.Layout(tree.Root(), {20000, 20000}, 3);
    EXPECT_EQ(layout.Items.size(), TreemapLayout::MaxItems);
    // Tiles are emitted depth first: the folders laid out after the cap was reached are left out.
    EXPECT_LT(ItemsAt(layout, 0).size(), 30u);
    EXPECT_GT(ItemsAt(layout, 0).size(), 10u);
}

TEST(TreemapLayout, HitTestFindsTheInnermostTileEdgesIncluded) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\dir\\a", 30);
    disk.File(L"C:\\R\\dir\\b", 30);
    disk.File(L"C:\\R\\file", 60);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    TreemapLayout layout;
    layout.Layout(tree.Root(), {204, 104}, 3);
    const auto* dir = ChartTrees::Child(*tree.Root(), L"dir");
    const auto* file = ChartTrees::Child(*tree.Root(), L"file");
    const Item* dirItem = layout.Find(dir);
    const Item* fileItem = layout.Find(file);
    ASSERT_NE(dirItem, nullptr);
    ASSERT_NE(fileItem, nullptr);
    ASSERT_TRUE(dirItem->Nested);
    const RectF d = dirItem->Rect, f = fileItem->Rect;
    EXPECT_EQ(layout.HitTest({d.x + 1, d.y + 5}), dir);          // the header band
    EXPECT_EQ(layout.HitTest({d.x, d.y}), dir);                  // the corner belongs to the tile
    EXPECT_EQ(layout.HitTest({f.Right(), f.Bottom()}), file);    // so does the far edge
    EXPECT_EQ(layout.HitTest({1, 1}), nullptr);                  // the 2-pixel margin
    EXPECT_EQ(layout.HitTest({500, 50}), nullptr);
    ASSERT_EQ(ItemsAt(layout, 1).size(), 2u);
    const Item* inner = ItemsAt(layout, 1)[0];
    EXPECT_EQ(layout.HitTest({inner->Rect.x + inner->Rect.w / 2, inner->Rect.y + inner->Rect.h / 2}), inner->Node);
    EXPECT_EQ(layout.Find(tree.Root()), nullptr);
}

TEST(TreemapLayout, TilesForPainting) {
    const Core::DiskTree folder = [] {
        MemoryDisk disk;
        disk.File(L"C:\\R\\d\\f", 1);
        return ChartTrees::Scan(disk, L"C:\\R");
    }();
    const Core::DiskNode* node = folder.Root()->Children()[0];
    const struct {
        RectF rect;
        bool nested;
        bool painted;
        float radius;
        std::optional<RectF> title;
        bool semibold, sizeLine;
    } cases[] = {
        {{0, 0, 2.5f, 50}, false, false, 0, std::nullopt, false, false},        // under a pixel once shrunk
        {{10, 10, 13, 13}, false, true, 0, std::nullopt, false, false},         // 11 × 11: square corners
        {{10, 10, 15, 15}, false, true, 3, std::nullopt, false, false},         // rounded, too small for a title
        {{0, 0, 46, 21}, false, true, 3, std::nullopt, false, false},           // 44 wide once shrunk: no title
        {{0, 0, 47, 21}, false, true, 3, RectF{6, 4, 35, 13}, false, false},    // a name only
        {{0, 0, 100, 41}, false, true, 3, RectF{6, 4, 88, 33}, false, true},    // with the size line
        {{0, 0, 100, 43}, false, true, 3, RectF{6, 4, 88, 35}, true, true},     // and a semibold name
        {{0, 0, 100, 60}, true, true, 3, RectF{6, 2, 88, 16}, false, false},    // a frame's header band
        {{0, 0, 20, 60}, true, true, 3, std::nullopt, false, false},            // a header too narrow for text
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rect.w << " x " << c.rect.h << (c.nested ? " nested" : ""));
        const Item item{node, 0, 0, c.nested, c.nested, c.rect};
        const auto tile = TreemapLayout::TileOf(item);
        ASSERT_EQ(tile.has_value(), c.painted);
        if (!tile) continue;
        EXPECT_EQ(tile->Fill, c.rect.Deflate(Thick(1)));
        EXPECT_EQ(tile->Radius, c.radius);
        EXPECT_EQ(tile->Frame, c.nested);
        EXPECT_EQ(tile->Title, c.title);
        EXPECT_EQ(tile->NameSemibold, c.semibold);
        EXPECT_EQ(tile->SizeLine, c.sizeLine);
    }
}

TEST(TreemapLayout, LooksLightenOnHover) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\d\\f", 1);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const Core::DiskNode* d = tree.Root()->Children()[0];
    const Rgba c = DiskColors::For(*d, 2, 1, false);
    const Item frame{d, 1, 2, true, true, {0, 0, 100, 100}};
    const auto plain = TreemapLayout::LookOf(frame, false, false);
    EXPECT_EQ(plain.Fill, DiskColors::Darken(c, 0.12));
    EXPECT_EQ(TreemapLayout::LookOf(frame, false, true).Fill, DiskColors::Lighten(DiskColors::Darken(c, 0.12), 0.12));
    EXPECT_EQ(TreemapLayout::LookOf(frame, true, false).Fill, DiskColors::Darken(DiskColors::For(*d, 2, 1, true), 0.25));
    const Item leaf{d, 1, 2, false, false, {0, 0, 100, 100}};
    const auto hovered = TreemapLayout::LookOf(leaf, false, true);
    const Rgba lit = DiskColors::Lighten(c, 0.22);
    EXPECT_EQ(hovered.Middle, lit);
    EXPECT_EQ(hovered.Top, DiskColors::Lighten(lit, 0.32));
    EXPECT_EQ(hovered.Bottom, DiskColors::Darken(lit, 0.16));
    EXPECT_EQ(hovered.Text, DiskColors::TextOn(lit));
    const auto dark = TreemapLayout::LookOf(leaf, true, false);
    const Rgba cd = DiskColors::For(*d, 2, 1, true);
    EXPECT_EQ(dark.Top, DiskColors::Lighten(cd, 0.16));
    EXPECT_EQ(dark.Bottom, DiskColors::Darken(cd, 0.3));
}

}  // namespace
}  // namespace Vantorel::Ui
