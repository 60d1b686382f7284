#pragma once
// What the disk charts draw with, in the control's DIPs, on the device context of their
// cached picture or of the frame being painted: TileRaster for the rounded tiles and their
// gradients, straight into the bitmap's pixels (the treemap draws thousands of them), GDI+
// for the anti-aliased outlines and the flattened ring segments, the sprite cache for the
// sunburst's centre disc (drawn on every hover change), GDI for labels (DrawTextW
// ends a label that does not fit with an ellipsis; GDI+ trimming ignores it under Wine).
// Every GDI+ figure and GDI call is flushed before other drawing goes over it.

#include <windows.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>
#include <optional>
#include <span>
#include <string_view>

#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"
#include "ui/tools/disk/TileRaster.h"

namespace Vantorel::Ui {

enum class LabelAlign : unsigned char { Left, Center };

class ChartCanvas {
public:
    ChartCanvas(HDC dc, float scale);
    ~ChartCanvas();
    ChartCanvas(const ChartCanvas&) = delete;
    ChartCanvas& operator=(const ChartCanvas&) = delete;

    void FillRound(const RectF& r, float radius, Rgba fill);
    // A diagonal gradient from the top-left corner (stop 0) to the bottom-right one (stop 1),
    // through `middle` at 0.45.
    void FillRoundGradient(const RectF& r, float radius, Rgba top, Rgba middle, Rgba bottom);
    // A pen of `width` centred on the rounded outline of r.
    void OutlineRound(const RectF& r, float radius, Rgba colour, float width);
    void FillPolygon(std::span<const PointF> points, Rgba fill);
    void OutlinePolygon(std::span<const PointF> points, Rgba colour, float width);
    void FillEllipse(const RectF& r, Rgba fill, Rgba outline, float outlineWidth);

    // One line at the top of `box` (its width at least 1), ended by an ellipsis when it does not
    // fit, clipped to the box; semibold is weight 600.
    void Label(std::wstring_view text, const RectF& box, float size, bool semibold, Rgba colour,
               LabelAlign align = LabelAlign::Left);
    // The height of one line of a label of that size, in DIPs.
    [[nodiscard]] float LineHeight(float size, bool semibold);

    // Drawing stays out of `r` until ResetClip (figures only, not labels).
    void ExcludeClip(const RectF& r);
    void ResetClip();

private:
    void FillRound(const RectF& r, float radius, const TileRaster::Shade& shade);
    Gdiplus::Graphics& Plus();
    void Flush();
    [[nodiscard]] RECT ToPixels(const RectF& r) const;

    HDC dc_;
    float scale_;
    TileRaster::Pixels pixels_;           // of the bitmap selected into dc_
    TileRaster::Area clip_;               // where dc_ may draw, in the bitmap's pixels
    std::optional<TileRaster::Area> excluded_;
    std::unique_ptr<Gdiplus::Graphics> plus_;  // made on first use: text-only paints need none
    bool plusDrawn_ = false;
};

}  // namespace Vantorel::Ui
