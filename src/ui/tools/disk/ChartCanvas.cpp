#include "ui/tools/disk/ChartCanvas.h"

#include <cmath>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/graphics/Sprites.h"

namespace Vantorel::Ui {
namespace {

Gdiplus::Color Plus(Rgba c) { return Gdiplus::Color(c.a, c.r, c.g, c.b); }

std::vector<Gdiplus::PointF> PlusPoints(std::span<const PointF> points) {
    std::vector<Gdiplus::PointF> out;
    out.reserve(points.size());
    for (const PointF& p : points) out.emplace_back(p.x, p.y);
    return out;
}

}  // namespace

ChartCanvas::ChartCanvas(HDC dc, float scale) : dc_(dc), scale_(scale) {
    // The charts paint into BackBuffer bitmaps: 32-bit and top-down (GetObject does not say
    // which way up a section is; its header's height comes back positive either way).
    DIBSECTION dib{};
    const auto bitmap = static_cast<HBITMAP>(::GetCurrentObject(dc, OBJ_BITMAP));
    if (!bitmap || ::GetObjectW(bitmap, sizeof dib, &dib) != sizeof dib || dib.dsBm.bmBitsPixel != 32 || !dib.dsBm.bmBits)
        throw std::logic_error("a chart draws only into a 32-bit device-independent bitmap");
    pixels_ = {static_cast<uint32_t*>(dib.dsBm.bmBits), dib.dsBm.bmWidth, dib.dsBm.bmHeight,
               static_cast<ptrdiff_t>(dib.dsBm.bmWidthBytes / 4)};
    RECT box{};
    clip_ = {0, 0, pixels_.Width, pixels_.Height};
    if (::GetClipBox(dc, &box) != ERROR) clip_ = {box.left, box.top, box.right, box.bottom};
}

ChartCanvas::~ChartCanvas() { Flush(); }

Gdiplus::Graphics& ChartCanvas::Plus() {
    if (!plus_) {
        plus_ = std::make_unique<Gdiplus::Graphics>(dc_);
        plus_->SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
        plus_->SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        plus_->ScaleTransform(scale_, scale_);  // figures in DIPs
    }
    plusDrawn_ = true;
    return *plus_;
}

void ChartCanvas::Flush() {
    if (plus_ && plusDrawn_) plus_->Flush(Gdiplus::FlushIntentionSync);
    plusDrawn_ = false;
}

RECT ChartCanvas::ToPixels(const RectF& r) const {
    return {static_cast<LONG>(std::lround(r.x * scale_)), static_cast<LONG>(std::lround(r.y * scale_)),
            static_cast<LONG>(std::lround(r.Right() * scale_)), static_cast<LONG>(std::lround(r.Bottom() * scale_))};
}

void ChartCanvas::FillRound(const RectF& r, float radius, const TileRaster::Shade& shade) {
    // GDI+ and GDI may still hold drawing that the pixels must be under.
    Flush();
    ::GdiFlush();
    const RectF px{r.x * scale_, r.y * scale_, r.w * scale_, r.h * scale_};
    TileRaster::FillRound(pixels_, px, radius * scale_, shade, clip_, excluded_);
}

void ChartCanvas::FillRound(const RectF& r, float radius, Rgba fill) { FillRound(r, radius, TileRaster::Shade::Solid(fill)); }

void ChartCanvas::FillRoundGradient(const RectF& r, float radius, Rgba top, Rgba middle, Rgba bottom) {
    FillRound(r, radius, TileRaster::Shade{top, middle, bottom, 0.45f});
}

void ChartCanvas::OutlineRound(const RectF& r, float radius, Rgba colour, float width) {
    Gdiplus::Pen pen(Ui::Plus(colour), width);
    Gdiplus::GraphicsPath path;
    Shapes::RoundPath(path, r.x, r.y, r.w, r.h, radius);
    Plus().DrawPath(&pen, &path);
}

void ChartCanvas::FillPolygon(std::span<const PointF> points, Rgba fill) {
    if (points.size() < 3) return;
    const auto p = PlusPoints(points);
    Gdiplus::SolidBrush brush(Ui::Plus(fill));
    Plus().FillPolygon(&brush, p.data(), static_cast<INT>(p.size()));
}

void ChartCanvas::OutlinePolygon(std::span<const PointF> points, Rgba colour, float width) {
    if (points.size() < 3) return;
    const auto p = PlusPoints(points);
    Gdiplus::Pen pen(Ui::Plus(colour), width);
    pen.SetLineJoin(Gdiplus::LineJoinRound);
    Plus().DrawPolygon(&pen, p.data(), static_cast<INT>(p.size()));
}

void ChartCanvas::FillEllipse(const RectF& r, Rgba fill, Rgba outline, float outlineWidth) {
    // The sunburst's centre disc is drawn again on every hover change: it comes from the sprite
    // cache, where GDI+ under Wine takes over a millisecond to fill and outline it each time.
    // The sprite starts at a whole pixel; the disc keeps its place inside it to a quarter pixel.
    const auto quarter = [](float v) { return std::round(v * 4) / 4; };
    const float pen = outlineWidth > 0 ? outlineWidth * scale_ : 0;
    const float x = r.x * scale_, y = r.y * scale_, w = quarter(r.w * scale_), h = quarter(r.h * scale_);
    const int reach = static_cast<int>(std::ceil(pen / 2)) + 1;  // the pen is centred on the outline
    const int left = static_cast<int>(std::floor(x)) - reach, top = static_cast<int>(std::floor(y)) - reach;
    const float inX = quarter(x - static_cast<float>(left)), inY = quarter(y - static_cast<float>(top));
    const int width = static_cast<int>(std::ceil(inX + w)) + reach, height = static_cast<int>(std::ceil(inY + h)) + reach;
    const auto packed = [](Rgba c) {
        return std::to_wstring((static_cast<uint32_t>(c.r) << 24) | (c.g << 16) | (c.b << 8) | c.a);
    };
    const std::wstring key = L"disc|" + packed(fill) + L"|" + packed(outline) + L"|" + std::to_wstring(std::lround(pen * 4)) +
                             L"|" + std::to_wstring(std::lround(inX * 4)) + L"|" + std::to_wstring(std::lround(inY * 4)) +
                             L"|" + std::to_wstring(std::lround(w * 4)) + L"|" + std::to_wstring(std::lround(h * 4));
    Flush();
    Sprites::Blit(dc_, left, top, width, height, key, [&](Gdiplus::Graphics& g) {
        Gdiplus::SolidBrush brush(Ui::Plus(fill));
        g.FillEllipse(&brush, inX, inY, w, h);
        if (pen > 0) {
            Gdiplus::Pen line(Ui::Plus(outline), pen);
            g.DrawEllipse(&line, inX, inY, w, h);
        }
    });
}

void ChartCanvas::ExcludeClip(const RectF& r) {
    Plus().ExcludeClip(Gdiplus::RectF(r.x, r.y, r.w, r.h));
    const RECT px = ToPixels(r);
    excluded_ = TileRaster::Area{px.left, px.top, px.right, px.bottom};
}

void ChartCanvas::ResetClip() {
    if (plus_) plus_->ResetClip();
    excluded_.reset();
}

float ChartCanvas::LineHeight(float size, bool semibold) {
    const HGDIOBJ old = ::SelectObject(dc_, Fonts::Get(TextStyle{size, semibold ? 600 : 400}, scale_));
    TEXTMETRICW metrics{};
    ::GetTextMetricsW(dc_, &metrics);
    ::SelectObject(dc_, old);
    return static_cast<float>(metrics.tmHeight) / scale_;
}

void ChartCanvas::Label(std::wstring_view text, const RectF& box, float size, bool semibold, Rgba colour,
                        LabelAlign align) {
    if (text.empty() || box.h <= 0) return;
    Flush();
    RECT px = ToPixels({box.x, box.y, std::max(1.0f, box.w), box.h});
    const HGDIOBJ old = ::SelectObject(dc_, Fonts::Get(TextStyle{size, semibold ? 600 : 400}, scale_));
    ::SetBkMode(dc_, TRANSPARENT);
    ::SetTextColor(dc_, RGB(colour.r, colour.g, colour.b));
    const UINT format = DT_SINGLELINE | DT_TOP | DT_END_ELLIPSIS | DT_NOPREFIX |
                        (align == LabelAlign::Center ? DT_CENTER : DT_LEFT);
    ::DrawTextW(dc_, text.data(), static_cast<int>(text.size()), &px, format);
    ::SelectObject(dc_, old);
}

}  // namespace Vantorel::Ui
