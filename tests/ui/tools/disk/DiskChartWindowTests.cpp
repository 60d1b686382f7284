// Both disk charts in a real window on the private display, over a folder tree written into
// the test prefix and scanned by the real scanner: what the pointer and the keys raise, that
// hover and selection repaint only their tiles from the cached picture, that a theme switch
// repaints without a new layout, and screenshots of both charts in both themes.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "tools/disk/DiskScanner.h"
#include "ui/Screenshot.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/kit/KitFixture.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskColors.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::ScreenPixels;

constexpr double Pi = 3.14159265358979323846;

// Six top folders of falling size, each with sub-folders and files, one tiny file and a file
// of 0 bytes: enough for titled, nested and plain tiles and several rings.
void WriteTree(const Fixture::TempFolder& folder) {
    const wchar_t* tops[] = {L"Videos", L"Games", L"Photos", L"Music", L"Documents", L"Tools"};
    for (int t = 0; t < 6; ++t) {
        for (int s = 0; s < 4; ++s) {
            const std::wstring sub = std::wstring(tops[t]) + L"\\part " + std::to_wstring(s);
            for (int f = 0; f < 3; ++f) {
                const size_t bytes = static_cast<size_t>((6 - t) * (4 - s) * (3 - f)) * 3000;
                folder.Write(sub + L"\\file " + std::to_wstring(f) + L".bin", std::string(bytes, 'v'));
            }
        }
    }
    folder.Write(L"small.txt", "tiny");
    folder.Write(L"empty.txt", "");
}

struct Recorded {
    std::vector<const DiskNode*> hovered, selected, activated;
};

class DiskChartWindow : public Fixture::KitWindowFixture {
protected:
    Fixture::TempFolder folder;
    Core::DiskTree tree;
    TreemapView* treemap = nullptr;
    SunburstView* sunburst = nullptr;
    Recorded treemapEvents, sunburstEvents;
    std::vector<Core::Subscription> subscriptions;
    float scale = 1;

    void SetUp() override {
        KitWindowFixture::SetUp();
        WriteTree(folder);
        Core::DiskScanner scanner;
        tree = scanner.Scan(folder.Path(), {});
        ASSERT_NE(tree.Root(), nullptr);
        ASSERT_GT(tree.Root()->Children().size(), 6u);

        auto t = std::make_unique<TreemapView>();
        auto s = std::make_unique<SunburstView>();
        treemap = t.get();
        sunburst = s.get();
        for (auto* chart : {static_cast<DiskChartView*>(treemap), static_cast<DiskChartView*>(sunburst)}) {
            Recorded& r = chart == treemap ? treemapEvents : sunburstEvents;
            subscriptions.push_back(chart->HoverChanged.Subscribe([&r](const DiskNode* n) { r.hovered.push_back(n); }));
            subscriptions.push_back(chart->SelectionChanged.Subscribe([&r](const DiskNode* n) { r.selected.push_back(n); }));
            subscriptions.push_back(chart->Activated.Subscribe([&r](const DiskNode* n) { r.activated.push_back(n); }));
        }
        t->width = 560;
        t->height = 420;
        s->width = 420;
        s->height = 420;
        treemap->SetAccessibleName(L"Treemap");
        sunburst->SetAccessibleName(L"Sunburst");
        sunburst->SetDepthLimit(4);
        treemap->SetRoot(tree.Root());
        sunburst->SetRoot(tree.Root());
        Open(Kit::H(8, std::move(t), std::move(s)), 1010, 450);
        ::SetWindowPos(::GetAncestor(treemap->Hwnd(), GA_ROOT), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
        // The real pointer stays off the charts: only the test's own messages move over them.
        ::SetCursorPos(::GetSystemMetrics(SM_CXSCREEN) - 1, ::GetSystemMetrics(SM_CYSCREEN) - 1);
        PumpPending();
        ::SendMessageW(treemap->Hwnd(), WM_MOUSELEAVE, 0, 0);
        ::SendMessageW(sunburst->Hwnd(), WM_MOUSELEAVE, 0, 0);
        treemapEvents = {};
        sunburstEvents = {};
        scale = static_cast<float>(::GetDpiForSystem()) / 96.0f;
    }

    [[nodiscard]] LPARAM At(PointF p) const {
        return MAKELPARAM(static_cast<int>(std::lround(p.x * scale)), static_cast<int>(std::lround(p.y * scale)));
    }
    // The control's pixels after it painted what was pending.
    static ScreenPixels Shot(HWND chart) { return ScreenPixels(chart); }
    [[nodiscard]] Rgba PixelAt(HWND chart, PointF p) const {
        return Shot(chart).At(static_cast<int>(p.x * scale), static_cast<int>(p.y * scale));
    }
    // The pending repaint of the control, in its DIPs; empty when nothing is pending.
    [[nodiscard]] RectF Pending(HWND chart) const {
        RECT r{};
        if (!::GetUpdateRect(chart, &r, FALSE)) return {};
        return {r.left / scale, r.top / scale, (r.right - r.left) / scale, (r.bottom - r.top) / scale};
    }
    static bool Within(const RectF& inner, const RectF& outer) {
        return inner.x >= outer.x && inner.y >= outer.y && inner.Right() <= outer.Right() && inner.Bottom() <= outer.Bottom();
    }
    static int Brightness(Rgba c) { return c.r + c.g + c.b; }
};

PointF Centre(const RectF& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }

TEST_F(DiskChartWindow, TreemapHoverSelectionAndKeysRepaintOnlyTheirTiles) {
    HWND w = treemap->Hwnd();
    ASSERT_NE(w, nullptr);
    EXPECT_NE(::GetClassLongPtrW(w, GCL_STYLE) & CS_DBLCLKS, 0u);
    EXPECT_NE(::GetWindowLongPtrW(w, GWL_STYLE) & WS_TABSTOP, 0);
    const TreemapLayout& layout = treemap->Geometry();
    ASSERT_FALSE(layout.Items.empty());
    EXPECT_EQ(treemap->Layouts(), 1);
    EXPECT_EQ(treemap->LastSize(), (SizeF{560, 420}));

    // Two plain tiles, tall enough for a point below their name and size lines.
    std::vector<const TreemapLayout::Item*> plain;
    for (const auto& item : layout.Items) {
        if (!item.Nested && item.Rect.w > 30 && item.Rect.h > 50) plain.push_back(&item);
    }
    ASSERT_GE(plain.size(), 2u);
    const TreemapLayout::Item& first = *plain[0];
    const TreemapLayout::Item& second = *plain[1];
    const auto belowText = [](const RectF& r) { return PointF{r.x + r.w * 0.75f, r.y + r.h * 0.75f}; };
    const PointF p1 = belowText(first.Rect), p2 = belowText(second.Rect);

    Shot(w);
    const int cached = treemap->CachedPaints();
    const Rgba before = PixelAt(w, p1);

    // Hover: one event per tile, and only that tile is repainted, from the cache.
    ::SendMessageW(w, WM_MOUSEMOVE, 0, At(p1));
    ::SendMessageW(w, WM_MOUSEMOVE, 0, At({p1.x + 1, p1.y + 1}));
    const RectF pending = Pending(w);
    EXPECT_TRUE(Within(pending, first.Rect.Inflate(Thick(3))))
        << "only the hovered tile; pending " << pending.x << "," << pending.y << " " << pending.w << "x" << pending.h
        << ", tile " << first.Rect.x << "," << first.Rect.y << " " << first.Rect.w << "x" << first.Rect.h;
    const Rgba lit = PixelAt(w, p1);
    EXPECT_GT(Brightness(lit), Brightness(before)) << "the hovered tile is drawn lighter";
    ASSERT_EQ(treemapEvents.hovered.size(), 1u);
    EXPECT_EQ(treemapEvents.hovered[0], first.Node);
    EXPECT_EQ(treemap->Hovered(), first.Node);

    ::SendMessageW(w, WM_MOUSEMOVE, 0, At(p2));
    EXPECT_EQ(treemapEvents.hovered.size(), 2u);
    EXPECT_EQ(PixelAt(w, p1), before) << "the old tile is back to its colour";

    // A click selects; a double click activates and selects nothing new; right click selects.
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, At(p1));
    ::SendMessageW(w, WM_LBUTTONUP, 0, At(p1));
    Shot(w);  // the focus arrived too: a whole repaint, from the cache
    ASSERT_EQ(treemapEvents.selected.size(), 1u);
    EXPECT_EQ(treemapEvents.selected[0], first.Node);
    EXPECT_EQ(::GetFocus(), w) << "a press takes the focus";
    ::SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, At(p1));
    ::SendMessageW(w, WM_LBUTTONUP, 0, At(p1));
    ASSERT_EQ(treemapEvents.activated.size(), 1u);
    EXPECT_EQ(treemapEvents.activated[0], first.Node);
    EXPECT_EQ(treemapEvents.selected.size(), 1u);
    ::SendMessageW(w, WM_RBUTTONDOWN, MK_RBUTTON, At(p2));
    const RectF both = Union(first.Rect, second.Rect).Inflate(Thick(3));
    EXPECT_TRUE(Within(Pending(w), both)) << "only the old and the new selection";
    ASSERT_EQ(treemapEvents.selected.size(), 2u);
    EXPECT_EQ(treemap->Selected(), second.Node);

    // The selection outline shows the accent colour on the tile's edge.
    const ScreenPixels shot = Shot(w);
    const RectF edge{second.Rect.x + 1, second.Rect.y + second.Rect.h / 4, 2, second.Rect.h / 2};
    const RECT edgePx{static_cast<LONG>(edge.x * scale), static_cast<LONG>(edge.y * scale),
                      static_cast<LONG>(std::ceil(edge.Right() * scale)), static_cast<LONG>(edge.Bottom() * scale)};
    const auto [accent, total] = shot.CountNear(edgePx, AppTheme::Accent, 40);
    EXPECT_GE(accent * 3, total) << accent << " of " << total;

    // Keys through the control: Home selects the first sibling, Enter activates it.
    const DiskNode* firstSibling = nullptr;
    for (const DiskNode* c : second.Node->Parent()->Children()) {
        if (c->Size() > 0) {
            firstSibling = c;
            break;
        }
    }
    EXPECT_NE(::SendMessageW(w, WM_GETDLGCODE, 0, 0) & DLGC_WANTARROWS, 0);
    ::SendMessageW(w, WM_KEYDOWN, VK_HOME, 0);
    EXPECT_EQ(treemap->Selected(), firstSibling);
    ::SendMessageW(w, WM_KEYDOWN, VK_RETURN, 0);
    ASSERT_EQ(treemapEvents.activated.size(), 2u);
    EXPECT_EQ(treemapEvents.activated[1], firstSibling);

    // Leaving: one event with nothing.
    ::SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    ::SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    ASSERT_EQ(treemapEvents.hovered.size(), 3u);
    EXPECT_EQ(treemapEvents.hovered[2], nullptr);

    Shot(w);
    EXPECT_EQ(treemap->CachedPaints(), cached) << "hover and selection never repaint the whole chart";
    EXPECT_EQ(treemap->Layouts(), 1);
}

TEST_F(DiskChartWindow, AHoveredFolderFrameLightensAroundItsChildrenWhichStayAsTheyAre) {
    HWND w = treemap->Hwnd();
    const auto& items = treemap->Geometry().Items;
    const auto frame = std::find_if(items.begin(), items.end(), [](const TreemapLayout::Item& i) { return i.Nested; });
    ASSERT_NE(frame, items.end());
    // A child inside it: the frame's children follow it in emission order.
    const TreemapLayout::Item& child = *(frame + 1);
    ASSERT_EQ(child.Node->Parent(), frame->Node);
    // The header band's right end (past the label) and a point low in the child, below its text.
    const PointF band{frame->Rect.Right() - 3, frame->Rect.y + 9};
    const PointF inChild{child.Rect.x + child.Rect.w * 0.75f, child.Rect.y + child.Rect.h * 0.75f};
    Shot(w);
    const Rgba bandBefore = PixelAt(w, band), childBefore = PixelAt(w, inChild);

    ::SendMessageW(w, WM_MOUSEMOVE, 0, At(band));
    ASSERT_EQ(treemap->Hovered(), frame->Node);
    EXPECT_GT(Brightness(PixelAt(w, band)), Brightness(bandBefore)) << "the frame is drawn lighter";
    EXPECT_EQ(PixelAt(w, inChild), childBefore) << "the children inside the frame keep their colours";

    ::SendMessageW(w, WM_MOUSELEAVE, 0, 0);
    EXPECT_EQ(PixelAt(w, band), bandBefore);
}

TEST_F(DiskChartWindow, SunburstHitsSegmentsAndTheHoleAndShowsTheHoveredNodeInTheDisc) {
    HWND w = sunburst->Hwnd();
    const SunburstLayout& layout = sunburst->Geometry();
    ASSERT_FALSE(layout.Segments.empty());
    int deepest = 0;
    for (const auto& s : layout.Segments) deepest = std::max(deepest, s.Depth);
    EXPECT_GE(deepest, 2) << "folders open into further rings";

    const SunburstLayout::Segment& big = layout.Segments[0];
    const double mid = (big.Start + big.End) / 2, radius = (big.Inner + big.Outer) / 2;
    const PointF onSegment = layout.P(mid, radius);
    const PointF inHole{static_cast<float>(layout.CenterX), static_cast<float>(layout.CenterY)};
    Shot(w);
    const int cached = sunburst->CachedPaints();
    const PointF inDisc{inHole.x, inHole.y + static_cast<float>(layout.HoleRadius) * 0.8f};  // below the text
    const Rgba discBefore = PixelAt(w, inDisc);

    ::SendMessageW(w, WM_MOUSEMOVE, 0, At(onSegment));
    ASSERT_EQ(sunburstEvents.hovered.size(), 1u);
    EXPECT_EQ(sunburstEvents.hovered[0], big.Node);
    ::SendMessageW(w, WM_MOUSEMOVE, 0, At(inHole));
    ASSERT_EQ(sunburstEvents.hovered.size(), 2u);
    EXPECT_EQ(sunburstEvents.hovered[1], tree.Root());
    EXPECT_NE(PixelAt(w, inDisc), discBefore) << "the disc lightens while the root is hovered";

    // The hole selects and activates the root.
    ::SendMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, At(inHole));
    ::SendMessageW(w, WM_LBUTTONUP, 0, At(inHole));
    ::SendMessageW(w, WM_LBUTTONDBLCLK, MK_LBUTTON, At(inHole));
    ::SendMessageW(w, WM_LBUTTONUP, 0, At(inHole));
    ASSERT_EQ(sunburstEvents.selected.size(), 1u);
    EXPECT_EQ(sunburstEvents.selected[0], tree.Root());
    ASSERT_EQ(sunburstEvents.activated.size(), 1u);
    EXPECT_EQ(sunburstEvents.activated[0], tree.Root());

    // A point in no ring (a corner) hovers nothing.
    ::SendMessageW(w, WM_MOUSEMOVE, 0, At({2, 2}));
    EXPECT_EQ(sunburstEvents.hovered.back(), nullptr);
    Shot(w);
    EXPECT_EQ(sunburst->CachedPaints(), cached);
    EXPECT_EQ(sunburst->Layouts(), 1);
}

// A ring-0 label runs across its segment's edge into the ring outside it where the segment is
// narrow or slanted; the segments drawn after it (its children) never cut it: over them, on
// the label's line, its letters still show.
TEST_F(DiskChartWindow, SunburstLabelsStayWholeWhereTheyReachOverTheSegmentsDrawnAfterThem) {
    // Small, as in a small window: the rings are thin, and labels cross them.
    sunburst->width = sunburst->height = 300;
    const int laid = sunburst->Layouts();
    sunburst->InvalidateLayout();
    EXPECT_TRUE(PumpUntil([&] { return sunburst->Layouts() > laid; }));
    ::UpdateWindow(sunburst->Hwnd());
    PumpPending();
    HWND w = sunburst->Hwnd();
    const SunburstLayout& layout = sunburst->Geometry();
    const ScreenPixels shot = Shot(w);
    const bool dark = AppTheme::IsDark();
    GdiTextMeasurer measurer(scale);
    const auto distance = [](Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); };
    int checked = 0;
    for (const SunburstLayout::Segment& segment : layout.Segments) {
        const auto label = layout.LabelOf(segment);
        if (!label) continue;
        const std::wstring name(segment.Node->Name());
        const float textWidth =
            std::min(measurer.Measure(name, {11, label->Semibold ? 600 : 400}, 1e6f, false).w, label->MaxWidth);
        const Rgba text = DiskColors::TextOn(SunburstLayout::ColorOf(segment, dark, false));
        // The points of the label's line well inside a segment drawn after it (not in a gap).
        int over = 0, lettered = 0;
        for (float x = label->Center.x - textWidth / 2 + 1; x < label->Center.x + textWidth / 2 - 1; x += 1) {
            const PointF p{x, label->Center.y};
            const auto hit = [&](PointF q) { return layout.HitTest(q); };
            const Core::DiskNode* node = hit(p);
            const SunburstLayout::Segment* under = layout.Find(node);
            if (!under || under <= &segment) continue;
            const double dist = std::hypot(p.x - layout.CenterX, p.y - layout.CenterY);
            if (dist < under->Inner + 2 || dist > under->Outer - 2) continue;
            if (hit({p.x - 2, p.y}) != node || hit({p.x + 2, p.y}) != node) continue;
            ++over;
            const Rgba seen = shot.At(static_cast<int>(x * scale), static_cast<int>(label->Center.y * scale));
            if (distance(seen, text) < distance(seen, SunburstLayout::ColorOf(*under, dark, false))) ++lettered;
        }
        if (over < 4) continue;
        ++checked;
        EXPECT_GT(lettered, 0) << Core::Text::ToUtf8(name) << ": the segments drawn after it cut its label";
    }
    EXPECT_GT(checked, 0) << "no label reaches over a later segment here";
}

TEST_F(DiskChartWindow, ATreeChangeOrAResizeLaysOutAgainAThemeSwitchOnlyRepaints) {
    HWND w = treemap->Hwnd();
    Shot(w);
    const int painted = treemap->CachedPaints();
    const int laid = treemap->Layouts();

    AppTheme::SetDark(false);
    EXPECT_TRUE(PumpUntil([&] { return treemap->CachedPaints() > painted; }));
    EXPECT_EQ(PixelAt(w, {1, 1}), DiskColors::Background(false));
    EXPECT_GT(treemap->CachedPaints(), painted);
    EXPECT_EQ(treemap->Layouts(), laid) << "colours are chosen while drawing";

    // The tree shrinks under the chart: the layout is rebuilt before the next hit test.
    DiskNode* gone = tree.Root()->Children()[0];
    const TreemapLayout::Item* shown = treemap->Geometry().Find(gone);
    ASSERT_NE(shown, nullptr);
    const PointF where = Centre(shown->Rect);
    gone->Detach();
    treemap->MarkLayoutDirty();
    EXPECT_NE(treemap->NodeAt(where), gone);
    EXPECT_EQ(treemap->Layouts(), laid + 1);

    ::SetWindowPos(w, nullptr, 0, 0, 300, 200, SWP_NOMOVE | SWP_NOZORDER);
    Shot(w);
    EXPECT_EQ(treemap->LastSize(), (SizeF{300 / scale, 200 / scale}));
    EXPECT_EQ(treemap->Layouts(), laid + 2);

    // No root: the background only.
    treemap->SetRoot(nullptr);
    EXPECT_EQ(PixelAt(w, Centre({0, 0, 300 / scale, 200 / scale})), DiskColors::Background(false));
    EXPECT_EQ(treemap->NodeAt({50, 50}), nullptr);
}

TEST_F(DiskChartWindow, ScreenshotsInBothThemes) {
    const std::wstring tag = std::to_wstring(::GetDpiForSystem());
    HWND root = ::GetAncestor(treemap->Hwnd(), GA_ROOT);
    // Something hovered and selected in each chart, as a user would see them.
    const TreemapLayout::Item& tile = treemap->Geometry().Items.back();
    ::SendMessageW(treemap->Hwnd(), WM_LBUTTONDOWN, MK_LBUTTON, At(Centre(treemap->Geometry().Items[0].Rect)));
    ::SendMessageW(treemap->Hwnd(), WM_LBUTTONUP, 0, 0);
    ::SendMessageW(treemap->Hwnd(), WM_MOUSEMOVE, 0, At(Centre(tile.Rect)));
    const SunburstLayout::Segment& segment = sunburst->Geometry().Segments[0];
    sunburst->SetSelected(segment.Node);
    ::SendMessageW(sunburst->Hwnd(), WM_MOUSEMOVE, 0,
                   At(sunburst->Geometry().P((segment.Start + segment.End) / 2, (segment.Inner + segment.Outer) / 2)));
    for (const bool dark : {true, false}) {
        AppTheme::SetDark(dark);
        EXPECT_TRUE(PumpUntil([&] { return Shot(sunburst->Hwnd()).At(2, 2) == DiskColors::Background(dark); }));
        ::UpdateWindow(treemap->Hwnd());
        ::UpdateWindow(sunburst->Hwnd());
        RECT r{};
        ::GetWindowRect(root, &r);
        const ScreenPixels shot(r);
        EXPECT_TRUE(shot.SavePng(Fixture::ArtifactsFolder() + L"\\disk-charts-" + (dark ? L"dark-" : L"light-") + tag +
                                 L".png"));
        // Both charts paint their background around the tiles and rings.
        const ScreenPixels chart = Shot(sunburst->Hwnd());
        EXPECT_EQ(chart.At(2, 2), DiskColors::Background(dark));
    }
}

}  // namespace
}  // namespace Vantorel::Ui
