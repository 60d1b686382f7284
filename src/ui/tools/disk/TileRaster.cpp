#include "ui/tools/disk/TileRaster.h"

#include <algorithm>
#include <cmath>

namespace Vantorel::Ui::TileRaster {
namespace {

struct Colour {
    float r, g, b, a;
};

Colour Of(Rgba c) noexcept { return {float(c.r), float(c.g), float(c.b), float(c.a)}; }

Colour Mix(const Colour& from, const Colour& to, float k) noexcept {
    return {from.r + (to.r - from.r) * k, from.g + (to.g - from.g) * k, from.b + (to.b - from.b) * k,
            from.a + (to.a - from.a) * k};
}

// The share of the pixel [p, p + 1) that lies in [low, high).
float Overlap(float p, float low, float high) noexcept {
    return std::clamp(std::min(p + 1, high) - std::max(p, low), 0.0f, 1.0f);
}

uint32_t Channel(float value) noexcept { return static_cast<uint32_t>(value + 0.5f); }

void Blend(uint32_t& pixel, const Colour& c, float coverage) noexcept {
    const float a = c.a / 255.0f * coverage;
    if (a <= 0) return;
    if (a >= 1) {
        pixel = 0xFF000000u | Channel(c.r) << 16 | Channel(c.g) << 8 | Channel(c.b);
        return;
    }
    const auto over = [&](int shift, float value) {
        const auto under = static_cast<float>((pixel >> shift) & 0xFF);
        return Channel(under + (value - under) * a) << shift;
    };
    pixel = over(24, 255) | over(16, c.r) | over(8, c.g) | over(0, c.b);
}

}  // namespace

void FillRound(const Pixels& target, const RectF& box, float radius, const Shade& shade, const Area& clip,
               const std::optional<Area>& excluded) noexcept {
    if (!target.First || !(box.w > 0) || !(box.h > 0) || !std::isfinite(box.x) || !std::isfinite(box.y) ||
        !std::isfinite(box.Right()) || !std::isfinite(box.Bottom()))
        return;
    // Held to the bitmap as floats first: a box far outside it must not overflow an int.
    const auto column = [&](float x) { return static_cast<int>(std::clamp(x, 0.0f, static_cast<float>(target.Width))); };
    const auto line = [&](float y) { return static_cast<int>(std::clamp(y, 0.0f, static_cast<float>(target.Height))); };
    const int left = std::max(clip.Left, column(std::floor(box.x)));
    const int top = std::max(clip.Top, line(std::floor(box.y)));
    const int right = std::min(clip.Right, column(std::ceil(box.Right())));
    const int bottom = std::min(clip.Bottom, line(std::ceil(box.Bottom())));
    if (left >= right || top >= bottom) return;

    const float r = std::clamp(radius, 0.0f, std::min(box.w, box.h) / 2);
    // The corner circles' centres: a pixel beyond them on both axes is shaped by its circle.
    const float innerLeft = box.x + r, innerRight = box.Right() - r;
    const float innerTop = box.y + r, innerBottom = box.Bottom() - r;
    const Colour start = Of(shade.Start), middle = Of(shade.Middle), end = Of(shade.End);
    const float at = std::clamp(shade.MiddleAt, 0.001f, 0.999f);
    const float perX = 0.5f / box.w, perY = 0.5f / box.h;

    for (int y = top; y < bottom; ++y) {
        uint32_t* row = target.First + static_cast<ptrdiff_t>(y) * target.Stride;
        const float cy = static_cast<float>(y) + 0.5f;
        const float rowCover = Overlap(static_cast<float>(y), box.y, box.Bottom());
        const float dy = cy < innerTop ? innerTop - cy : cy > innerBottom ? cy - innerBottom : 0;
        const float rowShade = (cy - box.y) * perY;
        for (int x = left; x < right; ++x) {
            if (excluded && excluded->Holds(x, y)) continue;
            const float cx = static_cast<float>(x) + 0.5f;
            const float dx = cx < innerLeft ? innerLeft - cx : cx > innerRight ? cx - innerRight : 0;
            float coverage;
            if (dx > 0 && dy > 0 && r > 0) {
                coverage = std::clamp(r + 0.5f - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
            } else {
                coverage = rowCover * Overlap(static_cast<float>(x), box.x, box.Right());
            }
            if (coverage <= 0) continue;
            const float t = std::clamp((cx - box.x) * perX + rowShade, 0.0f, 1.0f);
            const Colour c = t <= at ? Mix(start, middle, t / at) : Mix(middle, end, (t - at) / (1 - at));
            Blend(row[x], c, coverage);
        }
    }
}

}  // namespace Vantorel::Ui::TileRaster
