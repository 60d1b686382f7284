#pragma once
// Rounded rectangles, solid or shaded along their diagonal, filled straight into the pixels of
// a 32-bit bitmap with anti-aliased edges. A treemap picture holds thousands of them: drawn
// as GDI+ paths each costs a path, a brush and a blend of its own (under Wine a software
// blend through a temporary bitmap), here a pass over its pixels.

#include <cstddef>
#include <cstdint>
#include <optional>

#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"

namespace Vantorel::Ui::TileRaster {

// 0xAARRGGBB pixels as a 32-bit device-independent bitmap holds them, row 0 at the top.
struct Pixels {
    uint32_t* First = nullptr;  // row 0
    int Width = 0, Height = 0;
    ptrdiff_t Stride = 0;       // from one row to the next, in pixels (negative for a bottom-up bitmap)
};

// Pixel columns [Left, Right) of rows [Top, Bottom).
struct Area {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    [[nodiscard]] bool Holds(int x, int y) const noexcept { return x >= Left && x < Right && y >= Top && y < Bottom; }
};

// Colours at the top-left corner (0), at MiddleAt along the diagonal and at the bottom-right
// corner (1); every line parallel to the other diagonal has one colour.
struct Shade {
    Rgba Start, Middle, End;
    float MiddleAt = 0.45f;
    [[nodiscard]] static Shade Solid(Rgba colour) noexcept { return {colour, colour, colour, 0.5f}; }
};

// Fills `box` (pixels, fractional edges allowed) with corners of `radius` pixels, blending over
// what is there by the share of each pixel the shape covers. Only pixels inside `clip` and
// outside `excluded` change.
void FillRound(const Pixels& target, const RectF& box, float radius, const Shade& shade, const Area& clip,
               const std::optional<Area>& excluded = std::nullopt) noexcept;

}  // namespace Vantorel::Ui::TileRaster
