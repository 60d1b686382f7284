#include "ui/tools/disk/DiskColors.h"

#include <algorithm>
#include <cmath>

namespace Vantorel::Ui {
namespace {

uint8_t Channel(double value) noexcept {
    // std::nearbyint rounds halves to even in the default rounding mode.
    return static_cast<uint8_t>(std::clamp(std::nearbyint(value * 255.0), 0.0, 255.0));
}

uint8_t Truncated(double value) noexcept { return static_cast<uint8_t>(std::clamp(value, 0.0, 255.0)); }

}  // namespace

Rgba DiskColors::For(const Core::DiskNode& node, int hue, int depth, bool dark) noexcept {
    if (node.IsAggregate()) return Rgb(dark ? 0x47505E : 0xC9D0DA);
    if (node.IsLink()) return Rgb(dark ? 0x4A445C : 0xD6D0E6);
    const int size = static_cast<int>(Hues.size());
    const double h = Hues[static_cast<size_t>(((hue % size) + size) % size)];
    if (!node.IsDirectory()) {
        return dark ? Hsl(h, 0.5, std::min(0.62, 0.44 + 0.04 * depth)) : Hsl(h, 0.65, std::min(0.88, 0.70 + 0.04 * depth));
    }
    return dark ? Hsl(h, 0.42, std::min(0.5, 0.30 + 0.05 * depth)) : Hsl(h, 0.55, std::min(0.8, 0.56 + 0.06 * depth));
}

Rgba DiskColors::Hsl(double hue, double saturation, double lightness) noexcept {
    const double c = (1 - std::abs(2 * lightness - 1)) * saturation;
    const double x = c * (1 - std::abs(std::fmod(hue / 60, 2.0) - 1));
    const double m = lightness - c / 2;
    struct Triple {
        double r, g, b;
    };
    const Triple t = hue < 60    ? Triple{c, x, 0}
                     : hue < 120 ? Triple{x, c, 0}
                     : hue < 180 ? Triple{0, c, x}
                     : hue < 240 ? Triple{0, x, c}
                     : hue < 300 ? Triple{x, 0, c}
                                 : Triple{c, 0, x};
    return {Channel(t.r + m), Channel(t.g + m), Channel(t.b + m), 255};
}

Rgba DiskColors::Lighten(Rgba c, double t) noexcept {
    auto up = [t](uint8_t v) { return Truncated(v + (255.0 - v) * t); };
    return {up(c.r), up(c.g), up(c.b), 255};
}

Rgba DiskColors::Darken(Rgba c, double t) noexcept {
    auto down = [t](uint8_t v) { return Truncated(v * (1 - t)); };
    return {down(c.r), down(c.g), down(c.b), 255};
}

Rgba DiskColors::TextOn(Rgba c) noexcept {
    const double luminance = (0.299 * c.r + 0.587 * c.g + 0.114 * c.b) / 255;
    return luminance < 0.58 ? Rgb(0xFFFFFF) : Rgb(0x141822);
}

Rgba DiskColors::Background(bool dark) noexcept { return Rgb(dark ? 0x10141D : 0xF4F6FA); }

DiskColors::Hue DiskColors::Assign(int incoming, int position, int64_t size, int64_t total) noexcept {
    if (incoming >= 0) return {incoming, incoming};
    const bool dominant = static_cast<double>(size) >= 0.85 * static_cast<double>(total);
    return {position, dominant ? -1 : position};
}

}  // namespace Vantorel::Ui
