#pragma once
// Sizes, points, rectangles and thicknesses in device-independent pixels (DIPs). Layout works
// in floats; pixels are rounded only where a window is placed or a painter maps a rectangle.

#include <algorithm>
#include <cmath>
#include <limits>

namespace Vantorel::Ui {

inline constexpr float Infinity = std::numeric_limits<float>::infinity();

struct SizeF {
    float w = 0, h = 0;
    constexpr bool operator==(const SizeF&) const = default;
};

struct PointF {
    float x = 0, y = 0;
    constexpr bool operator==(const PointF&) const = default;
};

// Left, top, right, bottom.
struct Thick {
    float l = 0, t = 0, r = 0, b = 0;
    constexpr Thick() = default;
    constexpr Thick(float all) : l(all), t(all), r(all), b(all) {}  // NOLINT: one number means all four sides
    constexpr Thick(float left, float top, float right, float bottom) : l(left), t(top), r(right), b(bottom) {}
    [[nodiscard]] constexpr float H() const { return l + r; }
    [[nodiscard]] constexpr float V() const { return t + b; }
    constexpr bool operator==(const Thick&) const = default;
};

struct RectF {
    float x = 0, y = 0, w = 0, h = 0;
    [[nodiscard]] constexpr float Right() const { return x + w; }
    [[nodiscard]] constexpr float Bottom() const { return y + h; }
    [[nodiscard]] constexpr bool Contains(PointF p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
    [[nodiscard]] constexpr bool Intersects(const RectF& o) const {
        return x < o.Right() && o.x < Right() && y < o.Bottom() && o.y < Bottom();
    }
    [[nodiscard]] constexpr bool Empty() const { return w <= 0 || h <= 0; }
    // The rectangle shrunk by a thickness; never negative in size.
    [[nodiscard]] constexpr RectF Deflate(const Thick& t) const {
        return {x + t.l, y + t.t, std::max(0.0f, w - t.H()), std::max(0.0f, h - t.V())};
    }
    [[nodiscard]] constexpr RectF Inflate(const Thick& t) const { return {x - t.l, y - t.t, w + t.H(), h + t.V()}; }
    [[nodiscard]] constexpr RectF Offset(float dx, float dy) const { return {x + dx, y + dy, w, h}; }
    constexpr bool operator==(const RectF&) const = default;
};

[[nodiscard]] inline RectF Intersection(const RectF& a, const RectF& b) {
    const float l = std::max(a.x, b.x), t = std::max(a.y, b.y);
    const float r = std::min(a.Right(), b.Right()), bt = std::min(a.Bottom(), b.Bottom());
    return {l, t, std::max(0.0f, r - l), std::max(0.0f, bt - t)};
}

// The smallest rectangle that holds both.
[[nodiscard]] inline RectF Union(const RectF& a, const RectF& b) {
    const float l = std::min(a.x, b.x), t = std::min(a.y, b.y);
    return {l, t, std::max(a.Right(), b.Right()) - l, std::max(a.Bottom(), b.Bottom()) - t};
}

[[nodiscard]] inline bool IsFinite(float v) { return std::isfinite(v); }

}  // namespace Vantorel::Ui
