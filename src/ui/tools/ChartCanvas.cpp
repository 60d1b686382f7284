#include "ui/tools/ChartCanvas.h"

#include <cmath>
#include <vector>

#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"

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

ChartCanvas::ChartCanvas(HDC dc, float scale) : dc_(dc), scale_(scale) {}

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

void ChartCanvas::FillRound(const RectF& r, float radius, const Gdiplus::Brush& brush) {
    if (radius <= 0) {
        Plus().FillRectangle(&brush, r.x, r.y, r.w, r.h);
        return;
    }
    Gdiplus::GraphicsPath path;
    Shapes::RoundPath(path, r.x, r.y, r.w, r.h, radius);
    Plus().FillPath(&brush, &path);
}

void ChartCanvas::FillRound(const RectF& r, float radius, Rgba fill) {
    const Gdiplus::SolidBrush brush(Ui::Plus(fill));
    FillRound(r, radius, brush);
}

void ChartCanvas::FillRoundGradient(const RectF& r, float radius, Rgba top, Rgba middle, Rgba bottom) {
    // A degenerate brush rectangle makes GDI+ refuse the brush: a hair-thin tile is solid.
    if (r.w < 1 || r.h < 1) return FillRound(r, radius, middle);
    Gdiplus::LinearGradientBrush brush(Gdiplus::RectF(r.x, r.y, r.w, r.h), Ui::Plus(top), Ui::Plus(bottom),
                                       Gdiplus::LinearGradientModeForwardDiagonal);
    const Gdiplus::Color colours[] = {Ui::Plus(top), Ui::Plus(middle), Ui::Plus(bottom)};
    const Gdiplus::REAL positions[] = {0.0f, 0.45f, 1.0f};
    brush.SetInterpolationColors(colours, positions, 3);
    brush.SetWrapMode(Gdiplus::WrapModeTileFlipXY);  // anti-aliased edges just outside r stay in colour
    FillRound(r, radius, brush);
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
    Gdiplus::SolidBrush brush(Ui::Plus(fill));
    Plus().FillEllipse(&brush, r.x, r.y, r.w, r.h);
    if (outlineWidth > 0) {
        Gdiplus::Pen pen(Ui::Plus(outline), outlineWidth);
        Plus().DrawEllipse(&pen, r.x, r.y, r.w, r.h);
    }
}

void ChartCanvas::ExcludeClip(const RectF& r) { Plus().ExcludeClip(Gdiplus::RectF(r.x, r.y, r.w, r.h)); }

void ChartCanvas::ResetClip() {
    if (plus_) plus_->ResetClip();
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
