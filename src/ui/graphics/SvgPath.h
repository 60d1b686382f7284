#pragma once
// SVG path data (the "d" attribute) → figures of absolute lines and cubic Béziers in the
// icon's own 24×24 box. Every command is reduced: H/V → lines, Q/T/S → cubics, A → cubics
// (at most a quarter turn each), relative forms → absolute. Pure: no Windows types.

#include <optional>
#include <string_view>
#include <vector>

namespace Vantorel::Ui {

struct IconPoint {
    float x = 0, y = 0;
    constexpr bool operator==(const IconPoint&) const = default;
};

// One segment from the previous end point: a line (c1, c2 unused) or a cubic Bézier.
struct IconSegment {
    bool cubic = false;
    IconPoint c1, c2, end;
};

struct IconFigure {
    IconPoint start;
    std::vector<IconSegment> segments;
    bool closed = false;
};

// Even-odd unless the data starts with "F1" (non-zero); "F0" names even-odd explicitly.
enum class FillRule : uint8_t { EvenOdd, NonZero };

struct IconGeometry {
    FillRule fill = FillRule::EvenOdd;
    std::vector<IconFigure> figures;
};

struct IconBounds {
    float left = 0, top = 0, right = 0, bottom = 0;
};

namespace SvgPath {

// Nothing for malformed data: an unknown command, a missing or unreadable number, a bad arc
// flag, a first command other than M/m, a value that is not finite. Empty or blank data is an
// empty geometry.
[[nodiscard]] std::optional<IconGeometry> Parse(std::wstring_view data);

// The box around every point, control points included; all zero for an empty geometry.
[[nodiscard]] IconBounds Bounds(const IconGeometry& geometry) noexcept;

}  // namespace SvgPath

}  // namespace Vantorel::Ui
