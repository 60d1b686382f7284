#include "ui/kit/LogoNode.h"

#include <algorithm>

#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

LogoNode::LogoNode(float size) : size_(size) {
    width = height = size;
}

void LogoNode::Paint(Painter& painter) {
    const RectF b = Bounds();
    const float side = std::min(b.w, b.h);
    const RectF square{b.x + (b.w - side) / 2, b.y + (b.h - side) / 2, side, side};
    if (const auto logo = AppTheme::LogoPixels()) {
        const float scale = std::min(side / static_cast<float>(logo->width), side / static_cast<float>(logo->height));
        const float w = static_cast<float>(logo->width) * scale, h = static_cast<float>(logo->height) * scale;
        painter.Image(*logo, {square.x + (side - w) / 2, square.y + (side - h) / 2, w, h});
    } else {
        painter.Round(square, side * 0.24f, Colors::Accent);
    }
}

}  // namespace Vantorel::Ui
