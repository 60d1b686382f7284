#pragma once
// Colours as plain values: no Windows types, so colour maths is tested natively.
// Nodes store an Ink (a palette key or a fixed colour, each with an alpha) and resolve it at
// paint time, so a light/dark switch walks no tree.

#include <cstddef>
#include <cstdint>

namespace Vantorel::Ui {

// Straight (not premultiplied) 8-bit channels.
struct Rgba {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    constexpr bool operator==(const Rgba&) const = default;
};

// 0xRRGGBB → opaque colour.
[[nodiscard]] constexpr Rgba Rgb(uint32_t rrggbb) noexcept {
    return {static_cast<uint8_t>(rrggbb >> 16), static_cast<uint8_t>(rrggbb >> 8), static_cast<uint8_t>(rrggbb), 255};
}

// The colour with its alpha byte replaced.
[[nodiscard]] constexpr Rgba WithAlpha(Rgba c, uint8_t alpha) noexcept { return {c.r, c.g, c.b, alpha}; }

// Per channel the truncated a + (b − a)·t; the result is always opaque.
[[nodiscard]] constexpr Rgba Blend(Rgba a, Rgba b, double t) noexcept {
    auto mix = [t](uint8_t x, uint8_t y) {
        const double v = x + (static_cast<double>(y) - x) * t;
        return static_cast<uint8_t>(v <= 0 ? 0 : v >= 255 ? 255 : static_cast<int>(v));
    };
    return {mix(a.r, b.r), mix(a.g, b.g), mix(a.b, b.b), 255};
}

// `top` composited onto an opaque colour: GDI text and opaque fills take no alpha.
// Rounded to nearest, so a fully opaque or fully clear top gives back exactly top or bottom.
[[nodiscard]] constexpr Rgba Over(Rgba top, Rgba opaqueBottom) noexcept {
    auto mix = [a = top.a](uint8_t f, uint8_t b) {
        return static_cast<uint8_t>((f * a + b * (255 - a) + 127) / 255);
    };
    return {mix(top.r, opaqueBottom.r), mix(top.g, opaqueBottom.g), mix(top.b, opaqueBottom.b), 255};
}

// The ten palette keys; the order is the palette table's.
enum class Key : uint8_t { Bg, Sidebar, Surface, SurfaceAlt, SurfaceHover, SurfaceSelected, Border, Text, SubText, Input };
inline constexpr size_t KeyCount = 10;

// A palette key or a fixed colour, plus an alpha applied on top (255 = as is). Default: none.
class Ink {
public:
    constexpr Ink() noexcept = default;
    [[nodiscard]] static constexpr Ink K(Key key, uint8_t alpha = 255) noexcept { return Ink(Kind::Key, key, {}, alpha); }
    [[nodiscard]] static constexpr Ink V(Rgba value) noexcept { return Ink(Kind::Value, Key::Bg, value, 255); }
    [[nodiscard]] static constexpr Ink None() noexcept { return {}; }

    [[nodiscard]] constexpr bool IsNone() const noexcept { return kind_ == Kind::None; }
    [[nodiscard]] constexpr bool IsKey() const noexcept { return kind_ == Kind::Key; }
    [[nodiscard]] constexpr Key GetKey() const noexcept { return key_; }
    [[nodiscard]] constexpr Rgba Value() const noexcept { return value_; }
    [[nodiscard]] constexpr uint8_t Alpha() const noexcept { return alpha_; }
    // The same ink with its alpha scaled by `factor` (0..1): disabled and weak opacity groups.
    [[nodiscard]] constexpr Ink Faded(double factor) const noexcept {
        Ink copy = *this;
        if (kind_ == Kind::Value) copy.value_.a = static_cast<uint8_t>(value_.a * factor);
        else copy.alpha_ = static_cast<uint8_t>(alpha_ * factor);
        return copy;
    }
    constexpr bool operator==(const Ink&) const = default;

private:
    enum class Kind : uint8_t { None, Key, Value };
    constexpr Ink(Kind kind, Key key, Rgba value, uint8_t alpha) noexcept
        : kind_(kind), key_(key), value_(value), alpha_(alpha) {}
    Kind kind_ = Kind::None;
    Key key_ = Key::Bg;
    Rgba value_{};
    uint8_t alpha_ = 255;
};

}  // namespace Vantorel::Ui
