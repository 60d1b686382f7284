#include "ui/graphics/IconPath.h"

namespace Vantorel::Ui {

std::unique_ptr<Gdiplus::GraphicsPath> BuildIconPath(const IconGeometry& geometry, const Gdiplus::RectF& box) {
    auto path = std::make_unique<Gdiplus::GraphicsPath>(geometry.fill == FillRule::NonZero ? Gdiplus::FillModeWinding
                                                                                             : Gdiplus::FillModeAlternate);
    const float sx = box.Width / 24.0f, sy = box.Height / 24.0f;
    auto map = [&](IconPoint p) { return Gdiplus::PointF(box.X + p.x * sx, box.Y + p.y * sy); };
    for (const auto& figure : geometry.figures) {
        path->StartFigure();
        Gdiplus::PointF at = map(figure.start);
        for (const auto& segment : figure.segments) {
            const Gdiplus::PointF end = map(segment.end);
            if (segment.cubic) path->AddBezier(at, map(segment.c1), map(segment.c2), end);
            else path->AddLine(at, end);
            at = end;
        }
        if (figure.closed) path->CloseFigure();
    }
    return path;
}

}  // namespace Vantorel::Ui
