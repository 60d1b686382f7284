#pragma once
// The program's look: status colours, the light and dark palettes, the GDI brushes every
// control paints with (owned here, rebuilt on a switch; controls never create their own),
// the light/dark switch, the dark title bar, the logo, the window icon and path icons.
// UI thread only, except the pure colour functions.

#include <windows.h>
// GDI+ needs the COM types that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "core/support/Event.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/ImagePixels.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {

class AppTheme {
public:
    // Status colours: the same in both themes.
    static constexpr Rgba Accent = Colors::Accent;
    static constexpr Rgba AccentHover = Colors::AccentHover;
    static constexpr Rgba AccentPressed = Colors::AccentPressed;
    static constexpr Rgba Success = Colors::Success;
    static constexpr Rgba Warn = Colors::Warn;
    static constexpr Rgba Danger = Colors::Danger;
    static constexpr Rgba Violet = Colors::Violet;
    static constexpr Rgba Muted = Colors::Muted;

    static constexpr const Palette& Light = LightPalette;
    static constexpr const Palette& Dark = DarkPalette;

    [[nodiscard]] static constexpr Rgba Rgb(uint32_t rrggbb) noexcept { return Ui::Rgb(rrggbb); }
    [[nodiscard]] static constexpr Rgba WithAlpha(Rgba c, uint8_t alpha) noexcept { return Ui::WithAlpha(c, alpha); }
    [[nodiscard]] static constexpr Rgba Blend(Rgba a, Rgba b, double t) noexcept { return Ui::Blend(a, b, t); }
    [[nodiscard]] static constexpr Rgba Over(Rgba top, Rgba opaqueBottom) noexcept { return Ui::Over(top, opaqueBottom); }

    // Builds the brushes for Settings::IsDark; called once by the application object before
    // any window exists. Brush() also builds them on first use.
    static void Install();

    [[nodiscard]] static bool IsDark() noexcept;
    // Stores Settings::IsDark and saves the settings file at once ("Style="), rebuilds the
    // brushes, tells the listeners, applies the title bar to every top-level window of the
    // process and repaints each with its children. No page is rebuilt.
    static void SetDark(bool dark);

    [[nodiscard]] static const Palette& Current() noexcept;
    [[nodiscard]] static Rgba Get(Key key) noexcept;
    [[nodiscard]] static Rgba Resolve(const Ink& ink) noexcept;
    // The opaque solid brush of a palette key; owned here and valid until the next switch.
    [[nodiscard]] static HBRUSH Brush(Key key);

    // Called on the UI thread after every switch, after the brushes are rebuilt and before
    // the repaint (native-control wrappers re-colour themselves here).
    [[nodiscard]] static Core::Subscription OnChanged(std::function<void()> listener);

    // Dark or light caption (DWM attribute 20, 19 on Windows 10 before 20H1).
    static void ApplyTitleBar(HWND window) noexcept;
    // Dark or light scroll bars (and list chrome) on a scrollable window: the Explorer
    // visual style in its dark variant on Windows 10 1809 and later. Wine ignores the
    // style names and stays light.
    static void ApplyScrollBars(HWND window) noexcept;

    // The icon from app.ico at `sizePx` (0: the system's large icon size); null when it cannot
    // be loaded. Owned here for the life of the process.
    [[nodiscard]] static HICON WindowIcon(int sizePx = 0) noexcept;
    // Sets the window's large and small icons at its DPI.
    static void ApplyWindowIcon(HWND window) noexcept;

    // The decoded 512×512 logo; null when it cannot be loaded (the next call tries again).
    [[nodiscard]] static std::shared_ptr<Gdiplus::Bitmap> Logo() noexcept;
    // The decoded logo as plain pixels, for painters (LogoNode); null when it cannot load.
    [[nodiscard]] static std::shared_ptr<const ImagePixels> LogoPixels() noexcept;
    // The logo stretched uniformly into `box` with high-quality scaling, or, when it cannot
    // load, a box-sized square of corner radius 24 % filled with Accent.
    static void PaintLogo(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box) noexcept;
    // The same with a given image; null draws the accent square.
    static void PaintLogo(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box, Gdiplus::Bitmap* logo) noexcept;

    // A 24×24 path icon (Icons::Get) filled with `colour`, scaled into `box`.
    static void Icon(Gdiplus::Graphics& graphics, std::wstring_view path, const Gdiplus::RectF& box, Rgba colour);

    // Saves the settings file where SetDark saves it (the language switch saves there too).
    static void SaveSettings();
    // Where SetDark and SaveSettings save; empty: Settings::FilePath() beside the executable. Tests point it
    // into a folder of their own.
    static inline std::wstring SettingsFile;
};

[[nodiscard]] inline Gdiplus::Color ToGdiplus(Rgba c) noexcept { return Gdiplus::Color(c.a, c.r, c.g, c.b); }
[[nodiscard]] inline COLORREF ToColorRef(Rgba c) noexcept { return RGB(c.r, c.g, c.b); }

}  // namespace Vantorel::Ui
