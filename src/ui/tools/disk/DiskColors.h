#pragma once
// The palette of both disk charts: a colour per node from a table of twelve hues, lighter
// with depth; the highlight steps; readable text on a colour; the chart background; and the
// rule that decides which branch gets which hue.

#include "tools/disk/DiskNode.h"
#include "ui/graphics/Color.h"

#include <array>
#include <cstdint>

namespace Vantorel::Ui {

class DiskColors {
public:
    // Degrees, in the order the root's largest branches take them.
    static constexpr std::array<double, 12> Hues{208, 152, 30, 270, 352, 186, 48, 318, 100, 232, 12, 168};

    // Aggregates and links have fixed greys; files are lighter and more saturated than
    // folders, and deeper levels lighter up to a ceiling. The hue index wraps (−1 is the last).
    [[nodiscard]] static Rgba For(const Core::DiskNode& node, int hue, int depth, bool dark) noexcept;
    // Standard HSL to RGB, channels rounded half to even; opaque.
    [[nodiscard]] static Rgba Hsl(double hue, double saturation, double lightness) noexcept;
    // Each channel moved the fraction t towards white (or black), truncated; opaque.
    [[nodiscard]] static Rgba Lighten(Rgba c, double t) noexcept;
    [[nodiscard]] static Rgba Darken(Rgba c, double t) noexcept;
    // White on dark colours, near-black on light ones.
    [[nodiscard]] static Rgba TextOn(Rgba c) noexcept;
    [[nodiscard]] static Rgba Background(bool dark) noexcept;

    // The hue of a child and the hue its own children start from. A chart lays out its root's
    // children with the incoming index −1: each takes its position k, so the big branches
    // differ, and passes k down, so a branch keeps its hue; a child holding at least 85% of
    // its siblings' total passes −1 instead, so a root that is nearly one folder still shows
    // that folder's branches in different hues. With an index of 0 or more, every child takes
    // and passes that index.
    struct Hue {
        int Own;
        int ForChildren;
    };
    [[nodiscard]] static Hue Assign(int incoming, int position, int64_t size, int64_t total) noexcept;
};

}  // namespace Vantorel::Ui
