#pragma once
// The fixed status colours and the two ten-colour palettes (light and dark). Status colours
// are the same in both themes; palette colours are looked up by key at paint time.

#include "ui/graphics/Color.h"

namespace Vantorel::Ui {

namespace Colors {
inline constexpr Rgba Accent = Rgb(0x0EA5E9);
inline constexpr Rgba AccentHover = Rgb(0x38BDF8);
inline constexpr Rgba AccentPressed = Rgb(0x0284C7);
inline constexpr Rgba Success = Rgb(0x10B981);
inline constexpr Rgba Warn = Rgb(0xF59E0B);
inline constexpr Rgba Danger = Rgb(0xEF4444);
inline constexpr Rgba Violet = Rgb(0x8B5CF6);
inline constexpr Rgba Muted = Rgb(0x64748B);
// Pressed looks of the "danger" and "warn" buttons.
inline constexpr Rgba DangerPressed = Rgb(0xDC2626);
inline constexpr Rgba WarnPressed = Rgb(0xD97706);
inline constexpr Rgba White = Rgb(0xFFFFFF);
inline constexpr Rgba Transparent{};
}  // namespace Colors

struct Palette {
    Rgba Bg, Sidebar, Surface, SurfaceAlt, SurfaceHover, SurfaceSelected, Border, Text, SubText, Input;

    [[nodiscard]] constexpr Rgba Get(Key key) const noexcept {
        switch (key) {
            case Key::Bg: return Bg;
            case Key::Sidebar: return Sidebar;
            case Key::Surface: return Surface;
            case Key::SurfaceAlt: return SurfaceAlt;
            case Key::SurfaceHover: return SurfaceHover;
            case Key::SurfaceSelected: return SurfaceSelected;
            case Key::Border: return Border;
            case Key::Text: return Text;
            case Key::SubText: return SubText;
            case Key::Input: return Input;
        }
        return Bg;
    }
    // Border of a text or combo box under the pointer.
    [[nodiscard]] constexpr Rgba BorderHover() const noexcept { return Blend(Border, Text, 0.25); }

    // A key resolves to its colour with the ink's alpha; a fixed colour to itself; none to clear.
    [[nodiscard]] constexpr Rgba Resolve(const Ink& ink) const noexcept {
        if (ink.IsNone()) return Colors::Transparent;
        if (ink.IsKey()) return WithAlpha(Get(ink.GetKey()), ink.Alpha());
        return ink.Value();
    }
};

inline constexpr Palette LightPalette{
    Rgb(0xF3F5FA), Rgb(0xFFFFFF), Rgb(0xFFFFFF), Rgb(0xF8FAFC), Rgb(0xEEF6FD),
    Rgb(0xDBEEFB), Rgb(0xDCE3F0), Rgb(0x0F172A), Rgb(0x64748B), Rgb(0xFFFFFF)};

inline constexpr Palette DarkPalette{
    Rgb(0x0D1117), Rgb(0x131822), Rgb(0x171D29), Rgb(0x111620), Rgb(0x1F2737),
    Rgb(0x16314A), Rgb(0x262F42), Rgb(0xF1F5F9), Rgb(0x94A3B8), Rgb(0x121721)};

}  // namespace Vantorel::Ui
