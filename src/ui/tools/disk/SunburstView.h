#pragma once
// The sunburst: a centre disc for the root with its name, size and share; around it ring 0
// holds the root's children as arcs whose angles follow their sizes, ring 1 their children,
// and so on outwards. The geometry (arcs flattened to polygons) is SunburstLayout's; this
// control paints it. The disc tells about the hovered node, so it is drawn over the cache.

#include "ui/tools/disk/DiskChartView.h"
#include "ui/tools/disk/SunburstLayout.h"

namespace Vantorel::Ui {

class SunburstView final : public DiskChartView {
public:
    SunburstView();
    [[nodiscard]] const SunburstLayout& Geometry() const noexcept { return layout_; }

protected:
    void Layout(SizeF size) override;
    void DrawStatic(ChartCanvas& canvas, bool dark) override;
    void DrawOverlay(ChartCanvas& canvas, bool dark) override;
    [[nodiscard]] std::optional<RectF> AreaOf(const Core::DiskNode* node) const override;
    [[nodiscard]] std::optional<RectF> HoverArea() const override;
    [[nodiscard]] const Core::DiskNode* HitTest(PointF at) const override { return layout_.HitTest(at); }

private:
    // The segment's name in the colour that reads on `under`, when it has room for one.
    void DrawLabel(ChartCanvas& canvas, const SunburstLayout::Segment& segment, Rgba under) const;
    [[nodiscard]] RectF SegmentArea(const SunburstLayout::Segment& segment) const;
    [[nodiscard]] std::optional<RectF> LabelArea(const SunburstLayout::Segment& segment) const;
    void DrawDisc(ChartCanvas& canvas, bool dark) const;
    [[nodiscard]] RectF DiscBox() const;

    SunburstLayout layout_;
};

}  // namespace Vantorel::Ui
