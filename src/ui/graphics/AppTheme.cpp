#include "ui/graphics/AppTheme.h"

#include <dwmapi.h>
#include <shlwapi.h>
#include <uxtheme.h>

#include <algorithm>
#include <array>
#include <map>

#include "core/base/Handles.h"
#include "core/base/Settings.h"
#include "ui/graphics/AssetIds.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Icons.h"
#include "ui/graphics/Images.h"

namespace Vantorel::Ui {

namespace {

struct ThemeState {
    std::array<Core::UniqueBrush, KeyCount> brushes;
    bool built = false;
    bool builtDark = false;
    Core::Event<> changed;
    std::map<int, Core::UniqueIcon> icons;  // by pixel size
    std::shared_ptr<Gdiplus::Bitmap> logo;
    std::shared_ptr<const ImagePixels> logoPixels;
};

// Never destroyed: the cached bitmap must not be deleted after GdiplusShutdown, which the
// application runs before static destructors.
ThemeState& State() {
    static ThemeState& state = *new ThemeState;
    return state;
}

void BuildBrushes(ThemeState& state, bool dark) {
    const Palette& palette = dark ? DarkPalette : LightPalette;
    for (size_t i = 0; i < KeyCount; ++i) {
        state.brushes[i].reset(::CreateSolidBrush(ToColorRef(palette.Get(static_cast<Key>(i)))));
    }
    state.built = true;
    state.builtDark = dark;
}

BOOL CALLBACK RepaintTopLevel(HWND window, LPARAM) {
    DWORD process = 0;
    ::GetWindowThreadProcessId(window, &process);
    if (process == ::GetCurrentProcessId()) {
        AppTheme::ApplyTitleBar(window);
        ::RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
    }
    return TRUE;
}

std::shared_ptr<Gdiplus::Bitmap> LoadLogo() {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC info = ::FindResourceW(module, MAKEINTRESOURCEW(IDR_LOGO), RT_RCDATA);
    if (!info) return nullptr;
    HGLOBAL loaded = ::LoadResource(module, info);
    const DWORD size = ::SizeofResource(module, info);
    const auto* bytes = loaded ? static_cast<const BYTE*>(::LockResource(loaded)) : nullptr;
    if (!bytes || size == 0) return nullptr;
    // GDI+ may read the stream lazily while the bitmap lives, so the bitmap keeps it; members
    // go in reverse order, the bitmap before its stream.
    struct Decoded {
        Core::ComPtr<IStream> stream;
        std::unique_ptr<Gdiplus::Bitmap> bitmap;
    };
    auto decoded = std::make_shared<Decoded>();
    *decoded->stream.put() = ::SHCreateMemStream(bytes, size);
    if (!decoded->stream) return nullptr;
    decoded->bitmap.reset(Gdiplus::Bitmap::FromStream(decoded->stream.get()));
    Gdiplus::Bitmap* bitmap = decoded->bitmap.get();
    if (!bitmap || bitmap->GetLastStatus() != Gdiplus::Ok || bitmap->GetWidth() == 0) return nullptr;
    return std::shared_ptr<Gdiplus::Bitmap>(decoded, bitmap);
}

}  // namespace

void AppTheme::Install() { BuildBrushes(State(), IsDark()); }

void AppTheme::SaveSettings() {
    if (SettingsFile.empty()) Core::Settings::Save();
    else Core::Settings::SaveSoon(SettingsFile);
}

bool AppTheme::IsDark() noexcept { return Core::Settings::IsDark.load(); }

void AppTheme::SetDark(bool dark) {
    Core::Settings::IsDark = dark;
    SaveSettings();
    ThemeState& state = State();
    BuildBrushes(state, dark);
    state.changed.Raise();
    ::EnumWindows(RepaintTopLevel, 0);
}

const Palette& AppTheme::Current() noexcept { return IsDark() ? DarkPalette : LightPalette; }

Rgba AppTheme::Get(Key key) noexcept { return Current().Get(key); }

Rgba AppTheme::Resolve(const Ink& ink) noexcept { return Current().Resolve(ink); }

HBRUSH AppTheme::Brush(Key key) {
    ThemeState& state = State();
    if (!state.built || state.builtDark != IsDark()) BuildBrushes(state, IsDark());
    return state.brushes[static_cast<size_t>(key)].get();
}

Core::Subscription AppTheme::OnChanged(std::function<void()> listener) {
    return State().changed.Subscribe(std::move(listener));
}

void AppTheme::ApplyTitleBar(HWND window) noexcept {
    // DWMWA_USE_IMMERSIVE_DARK_MODE is 20 since Windows 10 20H1 and was 19 before it.
    const BOOL dark = IsDark() ? TRUE : FALSE;
    if (FAILED(::DwmSetWindowAttribute(window, 20, &dark, sizeof(dark))))
        ::DwmSetWindowAttribute(window, 19, &dark, sizeof(dark));
}

void AppTheme::ApplyScrollBars(HWND window) noexcept {
    if (window) ::SetWindowTheme(window, IsDark() ? L"DarkMode_Explorer" : L"Explorer", nullptr);
}

HICON AppTheme::WindowIcon(int sizePx) noexcept {
    if (sizePx <= 0) sizePx = ::GetSystemMetrics(SM_CXICON);
    ThemeState& state = State();
    if (auto it = state.icons.find(sizePx); it != state.icons.end()) return it->second.get();
    auto* icon = static_cast<HICON>(
        ::LoadImageW(::GetModuleHandleW(nullptr), MAKEINTRESOURCEW(IDI_APP), IMAGE_ICON, sizePx, sizePx, LR_DEFAULTCOLOR));
    if (!icon) return nullptr;  // not cached: the next call tries again
    return state.icons.emplace(sizePx, Core::UniqueIcon(icon)).first->second.get();
}

void AppTheme::ApplyWindowIcon(HWND window) noexcept {
    UINT dpi = ::GetDpiForWindow(window);
    if (dpi == 0) dpi = 96;
    if (HICON big = WindowIcon(::GetSystemMetricsForDpi(SM_CXICON, dpi)))
        ::SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    if (HICON small = WindowIcon(::GetSystemMetricsForDpi(SM_CXSMICON, dpi)))
        ::SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
}

std::shared_ptr<Gdiplus::Bitmap> AppTheme::Logo() noexcept {
    ThemeState& state = State();
    if (!state.logo) {
        try {
            state.logo = LoadLogo();
        } catch (...) {
            // Swallowed on purpose: the next call tries again; meanwhile PaintLogo draws the square.
        }
    }
    return state.logo;
}

std::shared_ptr<const ImagePixels> AppTheme::LogoPixels() noexcept {
    ThemeState& state = State();
    if (!state.logoPixels) {
        if (auto logo = Logo()) {
            try {
                state.logoPixels = Images::FromBitmap(*logo);
            } catch (...) {
                // As Logo: the next call tries again.
            }
        }
    }
    return state.logoPixels;
}

void AppTheme::PaintLogo(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box) noexcept {
    PaintLogo(graphics, box, Logo().get());
}

void AppTheme::PaintLogo(Gdiplus::Graphics& graphics, const Gdiplus::RectF& box, Gdiplus::Bitmap* logo) noexcept {
    const Gdiplus::GraphicsState saved = graphics.Save();
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    if (logo) {
        graphics.SetInterpolationMode(Gdiplus::InterpolationModeHighQualityBicubic);
        graphics.SetPixelOffsetMode(Gdiplus::PixelOffsetModeHalf);
        const float iw = static_cast<float>(logo->GetWidth()), ih = static_cast<float>(logo->GetHeight());
        const float scale = std::min(box.Width / iw, box.Height / ih);
        const Gdiplus::RectF fit(box.X + (box.Width - iw * scale) / 2, box.Y + (box.Height - ih * scale) / 2, iw * scale,
                                 ih * scale);
        graphics.DrawImage(logo, fit);
    } else {
        const float side = std::min(box.Width, box.Height);
        const float d = side * 0.24f * 2;  // corner diameter
        const float x = box.X + (box.Width - side) / 2, y = box.Y + (box.Height - side) / 2;
        Gdiplus::GraphicsPath square;
        square.AddArc(x, y, d, d, 180, 90);
        square.AddArc(x + side - d, y, d, d, 270, 90);
        square.AddArc(x + side - d, y + side - d, d, d, 0, 90);
        square.AddArc(x, y + side - d, d, d, 90, 90);
        square.CloseFigure();
        Gdiplus::SolidBrush accent(ToGdiplus(Accent));
        graphics.FillPath(&accent, &square);
    }
    graphics.Restore(saved);
}

void AppTheme::Icon(Gdiplus::Graphics& graphics, std::wstring_view path, const Gdiplus::RectF& box, Rgba colour) {
    const auto geometry = Icons::Get(path);
    const auto figures = BuildIconPath(*geometry, box);
    const Gdiplus::GraphicsState saved = graphics.Save();
    graphics.SetSmoothingMode(Gdiplus::SmoothingModeAntiAlias);
    Gdiplus::SolidBrush brush(ToGdiplus(colour));
    graphics.FillPath(&brush, figures.get());
    graphics.Restore(saved);
}

}  // namespace Vantorel::Ui
