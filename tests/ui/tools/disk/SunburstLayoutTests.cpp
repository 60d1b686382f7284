#include "app/L.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskColors.h"
#include "ui/tools/disk/SunburstLayout.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace Vantorel::Ui {
namespace {

using Fixture::MemoryDisk;
using Segment = SunburstLayout::Segment;
constexpr double kPi = std::numbers::pi;

const Segment* SegmentOf(const SunburstLayout& layout, std::wstring_view name) {
    for (const Segment& s : layout.Segments) {
        if (s.Node->Name() == name) return &s;
    }
    return nullptr;
}

PointF At(const SunburstLayout& layout, double angle, double radius) { return layout.P(angle, radius); }

TEST(SunburstLayout, RingsFollowTheDepthLimit) {
    const struct {
        int limit, rings;
    } cases[] = {{-3, 2}, {0, 2}, {1, 2}, {2, 3}, {3, 4}, {6, 7}, {9, 7}};
    const auto tree = ChartTrees::OneFile();
    for (const auto& c : cases) {
        EXPECT_EQ(SunburstLayout::Rings(c.limit), c.rings);
        SunburstLayout layout;
        layout.Layout(tree.Root(), {400, 300}, c.limit);
        const double radius = 300 * 0.5 - 10;
        EXPECT_DOUBLE_EQ(layout.HoleRadius, 0.24 * radius);
        EXPECT_DOUBLE_EQ(layout.RingWidth, (radius - layout.HoleRadius) / c.rings);
        EXPECT_DOUBLE_EQ(layout.CenterX, 200);
        EXPECT_DOUBLE_EQ(layout.CenterY, 150);
    }
}

TEST(SunburstLayout, TooSmallForRingsLaysOutNothing) {
    const auto tree = ChartTrees::OneFile();
    SunburstLayout layout;
    layout.Layout(tree.Root(), {400, 400}, 3);
    ASSERT_FALSE(layout.Segments.empty());
    layout.Layout(tree.Root(), {400, 99.9f}, 3);
    EXPECT_TRUE(layout.Segments.empty());
    EXPECT_TRUE(layout.Points.empty());
    EXPECT_EQ(layout.DiscOf(false, false).Radius, 0);
    EXPECT_EQ(layout.HitTest({200, 50}), nullptr);
    layout.Layout(nullptr, {400, 400}, 3);
    EXPECT_TRUE(layout.Segments.empty());
    EXPECT_EQ(layout.HitTest({200, 200}), nullptr);
}

TEST(SunburstLayout, ASingleChildRunsRoundTheCircleAndNestsOutwards) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\only\\a", 300);
    disk.File(L"C:\\R\\only\\b", 100);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {500, 500}, 3);
    ASSERT_EQ(layout.Segments.size(), 3u);
    const Segment& only = layout.Segments[0];
    EXPECT_EQ(only.Node->Name(), L"only");
    EXPECT_DOUBLE_EQ(only.Start, -kPi / 2);
    EXPECT_DOUBLE_EQ(only.End, 3 * kPi / 2);
    EXPECT_EQ(only.Depth, 0);
    EXPECT_DOUBLE_EQ(only.Inner, layout.HoleRadius + 1);
    EXPECT_DOUBLE_EQ(only.Outer, layout.HoleRadius + layout.RingWidth);
    // The outline starts just after the top and ends just before it: a gap of 0.8 pixels.
    const auto outline = layout.Outline(only);
    const PointF first = outline.front();
    PointF lastOuter = first;
    for (const PointF p : outline) {
        if (std::abs(std::hypot(p.x - layout.CenterX, p.y - layout.CenterY) - only.Outer) > 1e-3) break;
        lastOuter = p;
    }
    EXPECT_NEAR(first.y, layout.CenterY - only.Outer, 0.01);
    EXPECT_NEAR(first.x - lastOuter.x, 0.8, 0.01);
    const Segment& a = layout.Segments[1];
    const Segment& b = layout.Segments[2];
    EXPECT_EQ(a.Node->Name(), L"a");
    EXPECT_EQ(a.Depth, 1);
    EXPECT_DOUBLE_EQ(a.Start, -kPi / 2);
    EXPECT_DOUBLE_EQ(a.End, -kPi / 2 + 2 * kPi * 0.75);
    EXPECT_DOUBLE_EQ(b.Start, a.End);
    EXPECT_DOUBLE_EQ(b.End, 3 * kPi / 2);
    // The one child holds all of the root: its children are numbered afresh.
    EXPECT_EQ(only.Hue, 0);
    EXPECT_EQ(a.Hue, 0);
    EXPECT_EQ(b.Hue, 1);
}

TEST(SunburstLayout, OutlinesStayOnTheirRadii) {
    MemoryDisk disk;
    for (int i = 1; i <= 7; ++i) disk.File(L"C:\\R\\d" + std::to_wstring(i) + L"\\f", i * 1000);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {900, 700}, 4);
    for (const Segment& s : layout.Segments) {
        const auto outline = layout.Outline(s);
        ASSERT_GE(outline.size(), 4u);
        const auto radius = [&](PointF p) { return std::hypot(p.x - layout.CenterX, p.y - layout.CenterY); };
        for (size_t i = 0; i < outline.size(); ++i) {
            const double r = radius(outline[i]);
            const bool outer = std::abs(r - s.Outer) < 1e-3;
            EXPECT_TRUE(outer || std::abs(r - s.Inner) < 1e-3) << r;
            // A chord between two points of one arc stays within a quarter pixel of it.
            if (i + 1 < outline.size() && std::abs(radius(outline[i + 1]) - r) < 1e-3) {
                const PointF m{(outline[i].x + outline[i + 1].x) / 2, (outline[i].y + outline[i + 1].y) / 2};
                EXPECT_GE(radius(m), r - 0.25 - 1e-3);
            }
        }
    }
}

TEST(SunburstLayout, TinyArcsAreDroppedWithTheirBranch) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\big\\x", 1'000'000);
    disk.File(L"C:\\R\\tiny\\gone", 499'990);
    disk.File(L"C:\\R\\tiny\\kept", 10);
    disk.File(L"C:\\R\\next", 400'000);
    disk.Reparse(L"C:\\R\\link", true, 0);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    // After a deletion the order is not redone: "tiny" keeps its place before "next" with
    // only 10 bytes, far under 2.5 pixels of arc.
    for (Core::DiskNode* child : tree.Root()->Children()) {
        if (child->Name() == L"tiny") child->Children()[0]->Detach();
    }
    ASSERT_EQ(tree.Root()->Children()[1]->Name(), L"tiny");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {600, 600}, 3);
    EXPECT_EQ(SegmentOf(layout, L"tiny"), nullptr);
    EXPECT_EQ(SegmentOf(layout, L"kept"), nullptr);
    ASSERT_NE(SegmentOf(layout, L"big"), nullptr);
    const Segment* next = SegmentOf(layout, L"next");
    ASSERT_NE(next, nullptr);
    // "next" starts after the angle the tiny folder would have had.
    EXPECT_NEAR(next->Start, -kPi / 2 + 2 * kPi * 1'000'010 / 1'400'010, 1e-12);
    EXPECT_EQ(next->Hue, 2);  // positions count the dropped one
    EXPECT_EQ(SegmentOf(layout, L"link"), nullptr);  // 0 bytes: never a segment
}

TEST(SunburstLayout, FilesAndLinksGetNoRingsOutside) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\f", 100);
    disk.Reparse(L"C:\\R\\flink", false, 0, 50);  // a file link counts 0 bytes
    disk.File(L"C:\\R\\d\\g", 100);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {600, 600}, 6);
    for (const Segment& s : layout.Segments) EXPECT_LE(s.Depth, s.Node->Name() == L"g" ? 1 : 0);
    EXPECT_EQ(layout.Segments.size(), 3u);
}

TEST(SunburstLayout, SegmentsStopAtTheCap) {
    MemoryDisk disk;
    for (int f = 0; f < 20; ++f) {
        for (int i = 0; i < 1500; ++i) disk.File(L"C:\\R\\d" + std::to_wstring(f) + L"\\f" + std::to_wstring(i), 1000);
    }
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {60000, 60000}, 3);
    EXPECT_EQ(layout.Segments.size(), SunburstLayout::MaxSegments);
}

TEST(SunburstLayout, HitTestByRingAndAngle) {
    MemoryDisk disk;
    disk.File(L"C:\\R\\right\\r1", 100);  // the first half: top, clockwise to the bottom
    disk.File(L"C:\\R\\left\\l1", 100);   // the second half
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    SunburstLayout layout;
    layout.Layout(tree.Root(), {500, 500}, 3);
    const Segment* left = SegmentOf(layout, L"left");
    const Segment* right = SegmentOf(layout, L"right");
    const Segment* l1 = SegmentOf(layout, L"l1");
    ASSERT_TRUE(left && right && l1);
    ASSERT_LT(left->Start, right->Start);  // "left" sorts first by name: it takes the right-hand half
    const double ring0 = (left->Inner + left->Outer) / 2;
    EXPECT_EQ(layout.HitTest({250, 250}), tree.Root());                                   // the hole
    EXPECT_EQ(layout.HitTest(At(layout, 0, ring0)), left->Node);                           // right side
    EXPECT_EQ(layout.HitTest(At(layout, kPi, ring0)), right->Node);                        // left side
    EXPECT_EQ(layout.HitTest(At(layout, -kPi * 0.75, ring0)), right->Node);               // upper left: −3π/4 + 2π
    EXPECT_EQ(layout.HitTest(At(layout, 0, l1->Inner - 0.5)), l1->Node);                   // the gap between rings
    EXPECT_EQ(layout.HitTest(At(layout, 0, left->Outer - 0.01)), left->Node);
    EXPECT_EQ(layout.HitTest(At(layout, 0, layout.HoleRadius + 4 * layout.RingWidth + 5)), nullptr);  // outside
    EXPECT_EQ(layout.Find(left->Node), left);
    EXPECT_EQ(layout.Find(tree.Root()), nullptr);
}

TEST(SunburstLayout, LabelsOnlyWhereTheyFit) {
    const auto tree = ChartTrees::OneFile();
    SunburstLayout layout;
    layout.Layout(tree.Root(), {500, 500}, 3);
    const Core::DiskNode* node = tree.Root()->Children()[0];
    const struct {
        double start, end, inner, outer;
        int depth;
        bool shown;
        double width;
    } cases[] = {
        {-kPi / 2 - 0.5, -kPi / 2 + 0.5, 100, 130, 0, true, 0.85 * 115},  // at the top: along the arc
        {-0.5, 0.5, 100, 140, 1, true, 0.95 * 40},                         // at the side: across the ring
        {-0.5, 0.5, 100, 130, 1, false, 0},                                // only 28.5 across
        {-0.5, 0.5, 100, 115.9, 0, false, 0},                              // thinner than 16
        {-0.15, 0.15, 100, 130, 0, false, 0},                              // arc under 40 (34.5)
        {-0.2, 0.2, 100, 120, 0, false, 0},                                // fits 40 of arc, but only 19 across
        // Upper left, on a ring out near the control's edge: the arc would allow 219, but the
        // label keeps to the control (its centre is 94.4 from the left side).
        {-kPi, -kPi / 2, 200, 240, 3, true, 2 * (250 - std::cos(kPi / 4) * 220)},
    };
    for (const auto& c : cases) {
        const Segment s{node, c.start, c.end, c.inner, c.outer, c.depth, 0, 0, 0};
        const auto label = layout.LabelOf(s);
        ASSERT_EQ(label.has_value(), c.shown) << c.start;
        if (!label) continue;
        const double mid = (c.start + c.end) / 2, rm = (c.inner + c.outer) / 2;
        EXPECT_NEAR(label->MaxWidth, c.width, 1e-3);
        EXPECT_NEAR(label->Center.x, 250 + std::cos(mid) * rm, 1e-3);
        EXPECT_NEAR(label->Center.y, 250 + std::sin(mid) * rm, 1e-3);
        EXPECT_EQ(label->Semibold, c.depth == 0);
    }
}

TEST(SunburstLayout, DiscAndCaption) {
    MemoryDisk disk;
    for (int i = 0; i < 1234; ++i) disk.File(L"C:\\R\\d\\f" + std::to_wstring(i), 1);
    disk.File(L"C:\\R\\eighth", 176);  // 12.48...% of 1410
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const Core::DiskNode& root = *tree.Root();
    const bool vi = L::Vi.exchange(false);
    EXPECT_EQ(SunburstLayout::Caption(*ChartTrees::Child(root, L"eighth"), root), L"12.5%");
    EXPECT_EQ(SunburstLayout::Caption(root, root), L"1,235 files");
    EXPECT_EQ(SunburstLayout::Caption(*ChartTrees::Child(root, L"d"), root), L"87.5%");
    const auto file = Core::DiskTree::OfFile(L"C:\\x.bin", 5, 0);
    EXPECT_EQ(SunburstLayout::Caption(*file.Root(), *file.Root()), L"");
    L::Vi = true;
    EXPECT_EQ(SunburstLayout::Caption(root, root), L"1,235 file");
    L::Vi = vi;

    SunburstLayout layout;
    layout.Layout(tree.Root(), {500, 400}, 3);
    const double hole = 0.24 * 190;
    const auto light = layout.DiscOf(false, false);
    EXPECT_FLOAT_EQ(light.Radius, static_cast<float>(hole - 2));
    EXPECT_FLOAT_EQ(light.TextWidth, static_cast<float>(hole * 1.6));
    EXPECT_FLOAT_EQ(light.SizeFontSize, static_cast<float>(hole / 3.2));
    EXPECT_EQ(light.Fill, Rgb(0xFFFFFF));
    EXPECT_EQ(layout.DiscOf(false, true).Fill, Rgb(0xE8F2FC));
    EXPECT_EQ(layout.DiscOf(true, false).Fill, Rgb(0x1B2230));
    EXPECT_EQ(layout.DiscOf(true, true).Fill, Rgb(0x263043));
    EXPECT_EQ(layout.DiscOf(true, false).Text, Rgb(0xF1F5F9));
    EXPECT_EQ(light.SecondaryText, Rgb(0x64748B));
    layout.Layout(tree.Root(), {2000, 2000}, 3);
    EXPECT_FLOAT_EQ(layout.DiscOf(false, false).SizeFontSize, 24);
}

TEST(SunburstLayout, ColoursLightenOnHover) {
    const auto tree = ChartTrees::OneFile();
    const Segment s{tree.Root()->Children()[0], 0, 1, 50, 80, 2, 3, 0, 0};
    EXPECT_EQ(SunburstLayout::ColorOf(s, true, false), DiskColors::For(*s.Node, 3, 2, true));
    EXPECT_EQ(SunburstLayout::ColorOf(s, false, true), DiskColors::Lighten(DiskColors::For(*s.Node, 3, 2, false), 0.25));
}

}  // namespace
}  // namespace Vantorel::Ui
