#pragma once
// The treemap: the children of the root fill the control as squarified tiles whose areas
// follow their sizes; a folder tile large enough gets a header band with its name and size
// and shows its own children inside, down to the depth limit. The geometry is
// TreemapLayout's; this control paints it.

#include "ui/tools/disk/DiskChartView.h"
#include "ui/tools/disk/TreemapLayout.h"

namespace Vantorel::Ui {

class TreemapView final : public DiskChartView {
public:
    TreemapView();
    [[nodiscard]] const TreemapLayout& Geometry() const noexcept { return layout_; }

protected:
    void Layout(SizeF size) override;
    void DrawStatic(ChartCanvas& canvas, bool dark) override;
    void DrawOverlay(ChartCanvas& canvas, bool dark) override;
    [[nodiscard]] std::optional<RectF> AreaOf(const Core::DiskNode* node) const override;
    [[nodiscard]] const Core::DiskNode* HitTest(PointF at) const override { return layout_.HitTest(at); }

private:
    static void DrawItem(ChartCanvas& canvas, const TreemapLayout::Item& item, bool dark, bool hovered);

    TreemapLayout layout_;
};

}  // namespace Vantorel::Ui
