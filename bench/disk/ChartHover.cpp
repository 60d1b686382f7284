// Both charts side by side at depth limit 5 over the benchmark's tree; the pointer moves from
// tile to tile (segment to segment) and each step is timed from the mouse message to the end
// of the repaint it caused, GDI flushed.
#include "ChartHover.h"

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include "BenchClock.h"
#include "ui/kit/BenchPage.h"
#include "ui/kit/Kit.h"
#include "ui/tools/disk/SunburstView.h"
#include "ui/tools/disk/TreemapView.h"

namespace Vantorel::Bench {
namespace {

using Ui::PointF;

constexpr size_t kHovers = 300;

// Times a move to each point in turn; milliseconds, in order. The pointer is put there first,
// outside the timing, as a user's hand puts it: a chart asks Windows to tell it when the pointer
// leaves, and a move that reaches it with the pointer elsewhere ends its hover at once.
std::vector<double> TimeMoves(HWND chart, float scale, const std::vector<PointF>& points) {
    std::vector<double> times;
    for (const PointF& p : points) {
        POINT client{static_cast<int>(std::lround(p.x * scale)), static_cast<int>(std::lround(p.y * scale))};
        const LPARAM at = MAKELPARAM(client.x, client.y);
        POINT screen = client;
        ::ClientToScreen(chart, &screen);
        ::SetCursorPos(screen.x, screen.y);
        times.push_back(1000 * Seconds([&] {
                            ::SendMessageW(chart, WM_MOUSEMOVE, 0, at);
                            ::UpdateWindow(chart);
                            ::GdiFlush();
                        }));
    }
    return times;
}

// Evenly spread over the chart's items, so big folders and small files both take turns.
template <class Items, class PointOf>
std::vector<PointF> Spread(const Items& items, PointOf pointOf) {
    std::vector<PointF> points;
    if (items.empty()) return points;
    for (size_t i = 0; i < kHovers; ++i) points.push_back(pointOf(items[(i * 7919) % items.size()]));
    return points;
}

}  // namespace

std::optional<HoverFigures> MeasureHover(const Core::DiskNode& root) {
    if (!Fixture::StartBenchUi(L"disk")) return std::nullopt;
    auto treemapNode = std::make_unique<Ui::TreemapView>();
    auto sunburstNode = std::make_unique<Ui::SunburstView>();
    Ui::TreemapView& treemap = *treemapNode;
    Ui::SunburstView& sunburst = *sunburstNode;
    treemapNode->width = sunburstNode->width = 560;
    treemapNode->height = sunburstNode->height = 680;
    for (Ui::DiskChartView* chart : {static_cast<Ui::DiskChartView*>(&treemap), static_cast<Ui::DiskChartView*>(&sunburst)}) {
        chart->SetDepthLimit(5);
        chart->SetRoot(&root);
    }
    auto window = Fixture::ShowInBenchWindow(Ui::Kit::H(8, std::move(treemapNode), std::move(sunburstNode)));
    const float scale = static_cast<float>(::GetDpiForSystem()) / 96.0f;
    ::UpdateWindow(treemap.Hwnd());
    ::UpdateWindow(sunburst.Hwnd());

    const auto& items = treemap.Geometry().Items;
    const auto& segments = sunburst.Geometry().Segments;
    const auto tiles = Spread(items, [](const Ui::TreemapLayout::Item& item) {
        return PointF{item.Rect.x + item.Rect.w / 2, item.Rect.y + item.Rect.h / 2};
    });
    const auto rings = Spread(segments, [&](const Ui::SunburstLayout::Segment& s) {
        return sunburst.Geometry().P((s.Start + s.End) / 2, (s.Inner + s.Outer) / 2);
    });
    (void)TimeMoves(treemap.Hwnd(), scale, tiles);  // warm-up: fonts and GDI+ brushes
    const auto treemapTimes = TimeMoves(treemap.Hwnd(), scale, tiles);
    (void)TimeMoves(sunburst.Hwnd(), scale, rings);
    const auto sunburstTimes = TimeMoves(sunburst.Hwnd(), scale, rings);
    const auto worst = [](const std::vector<double>& v) { return v.empty() ? 0 : *std::max_element(v.begin(), v.end()); };
    const auto median = [](const std::vector<double>& v) { return v.empty() ? 0 : Median(v); };
    HoverFigures figures{median(treemapTimes), worst(treemapTimes), median(sunburstTimes), worst(sunburstTimes),
                         items.size(), segments.size(), kHovers};
    window->Destroy();
    Fixture::PumpBench();
    return figures;
}

}  // namespace Vantorel::Bench
