#pragma once
// The painter on a GDI device context: DIPs → pixels (pixel = origin + round(dip × scale)),
// GDI for opaque rectangles and text (DrawTextW, end ellipsis), GDI+ for anti-aliased rounded
// boxes, rings, ellipses, icons and alpha; small ones come from the sprite cache. Borders are
// filled rings, never pens: Wine's GDI+ puts a 1-px pen half a pixel off.

#include <windows.h>
// gdiplus.h needs the COM declarations that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <memory>

#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

class GdiPainter final : public Painter {
public:
    GdiPainter(HDC dc, const Palette& palette, float scale, POINT originPx = {0, 0});
    ~GdiPainter() override;

    [[nodiscard]] HDC Dc() const { return dc_; }
    [[nodiscard]] RECT ToPixels(const RectF& r) const;

protected:
    void DoFill(const RectF&, Rgba) override;
    void DoRound(const RectF&, float radius, Rgba fill, Rgba border, float borderWidth) override;
    void DoEllipse(const RectF&, Rgba fill, Rgba border, float borderWidth) override;
    void DoIcon(std::wstring_view path, const RectF& box, Rgba colour) override;
    void DoImage(const ImagePixels&, const RectF&) override;
    void DoText(std::wstring_view, const RectF&, const TextStyle&, Rgba opaque, const TextOptions&) override;

private:
    Gdiplus::Graphics& Plus();
    void SyncGdi();  // GDI+ output reaches the DC before a GDI call draws over it
    [[nodiscard]] bool UseSprite(const RECT& px) const;
    // Every pixel the rectangle touches.
    [[nodiscard]] RECT ToPixelsOutward(const RectF& r) const;
    void FillPixels(const RECT& px, Rgba colour);

    HDC dc_;
    POINT origin_;
    std::unique_ptr<Gdiplus::Graphics> plus_;
    bool plusDirty_ = false;
};

// Shapes in pixel space for GDI+ (shared with the sprite renderer and the controls).
namespace Shapes {
void RoundPath(Gdiplus::GraphicsPath& path, float x, float y, float w, float h, float radius);
// A rounded box of w × h at (x, y) with a ring of `ring` pixels; colours straight alpha.
void FillRound(Gdiplus::Graphics& g, float x, float y, float w, float h, float radius, Rgba fill, Rgba border, float ring);
void FillEllipse(Gdiplus::Graphics& g, float x, float y, float w, float h, Rgba fill, Rgba border, float ring);
void FillIcon(Gdiplus::Graphics& g, std::wstring_view path, float x, float y, float w, float h, Rgba colour);
}  // namespace Shapes

}  // namespace Vantorel::Ui
