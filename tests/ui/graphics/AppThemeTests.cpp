#include <gtest/gtest.h>

#include <windows.h>
// GDI+ needs the COM types that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <map>

#include "core/base/Settings.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/AssetIds.h"
#include "ui/graphics/IconPath.h"
#include "ui/graphics/Icons.h"

namespace Vantorel::Ui {
namespace {

using Core::Settings;

class GdiplusSession {
public:
    GdiplusSession() {
        Gdiplus::GdiplusStartupInput input;
        Gdiplus::GdiplusStartup(&token_, &input, nullptr);
    }
    ~GdiplusSession() { Gdiplus::GdiplusShutdown(token_); }

private:
    ULONG_PTR token_ = 0;
};

COLORREF BrushColour(HBRUSH brush) {
    LOGBRUSH info{};
    ::GetObjectW(brush, sizeof(info), &info);
    return info.lbColor;
}

void ExpectBrushesOf(const Palette& palette) {
    for (size_t i = 0; i < KeyCount; ++i) {
        const Key key = static_cast<Key>(i);
        SCOPED_TRACE(i);
        EXPECT_EQ(BrushColour(AppTheme::Brush(key)), ToColorRef(palette.Get(key)));
    }
}

// SetDark saves into a folder of the test's own, never beside the shared test executable.
class ThemeSandbox {
public:
    ThemeSandbox() : file_(folder_ / L"settings.cfg") {
        Settings::ResetToDefaults();
        AppTheme::SettingsFile = file_;
    }
    ~ThemeSandbox() { AppTheme::SettingsFile.clear(); }
    // Once the saves handed over so far are written (they go on a thread of their own).
    [[nodiscard]] std::string Saved() const {
        EXPECT_TRUE(Settings::FinishSaving(std::chrono::minutes(1)));
        return Fixture::ReadBytes(file_);
    }

private:
    Fixture::TempFolder folder_;
    std::wstring file_;
};

TEST(AppThemeBrushes, RebuiltForTheNewPaletteBeforeListenersRun) {
    ThemeSandbox sandbox;
    Settings::IsDark = true;
    AppTheme::Install();
    ExpectBrushesOf(DarkPalette);
    EXPECT_EQ(AppTheme::Get(Key::Bg), Rgb(0x0D1117));

    int calls = 0;
    COLORREF seenText = 0;
    auto subscription = AppTheme::OnChanged([&] {
        ++calls;
        seenText = BrushColour(AppTheme::Brush(Key::Text));
    });
    AppTheme::SetDark(false);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seenText, ToColorRef(LightPalette.Text));
    ExpectBrushesOf(LightPalette);
    EXPECT_EQ(AppTheme::Resolve(Ink::K(Key::Border, 85)), WithAlpha(Rgb(0xDCE3F0), 85));

    subscription.Reset();
    AppTheme::SetDark(true);
    EXPECT_EQ(calls, 1);
    ExpectBrushesOf(DarkPalette);
}

TEST(AppThemeSetDark, SavesStyleAtOnce) {
    ThemeSandbox sandbox;
    Settings::IsVietnamese = true;
    AppTheme::SetDark(false);
    EXPECT_FALSE(AppTheme::IsDark());
    EXPECT_FALSE(Settings::IsDark.load());
    EXPECT_NE(sandbox.Saved().find("Style=light\r\n"), std::string::npos) << sandbox.Saved();
    EXPECT_NE(sandbox.Saved().find("Language=vi\r\n"), std::string::npos);
    AppTheme::SetDark(true);
    EXPECT_TRUE(AppTheme::IsDark());
    EXPECT_NE(sandbox.Saved().find("Style=dark\r\n"), std::string::npos) << sandbox.Saved();
}

// Counts creations and paints per window, to see a switch repaint without rebuilding.
struct WindowLog {
    static inline std::map<HWND, int> paints;
    static inline int creates = 0;
    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (message == WM_NCCREATE) ++creates;
        if (message == WM_PAINT) {
            PAINTSTRUCT ps;
            ::BeginPaint(window, &ps);
            ::EndPaint(window, &ps);
            ++paints[window];
            return 0;
        }
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
};

// Top-level windows need a display: this suite runs with a private Xvfb (see
// tests/fixtures/theme-assets.cmake).
TEST(AppThemeRepaint, EveryTopLevelWindowWithItsChildrenAtOnce) {
    ThemeSandbox sandbox;
    WNDCLASSW cls{};
    cls.lpfnWndProc = &WindowLog::Proc;
    cls.hInstance = ::GetModuleHandleW(nullptr);
    cls.lpszClassName = L"VantorelThemeRepaintProbe";
    ASSERT_NE(::RegisterClassW(&cls), 0);
    std::vector<Core::UniqueWindow> tops;
    std::vector<HWND> all;
    for (int i = 0; i < 2; ++i) {
        HWND top = ::CreateWindowExW(0, cls.lpszClassName, L"probe", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 40 + 300 * i, 40,
                                     260, 200, nullptr, nullptr, cls.hInstance, nullptr);
        ASSERT_NE(top, nullptr);
        tops.emplace_back(top);
        HWND child = ::CreateWindowExW(0, cls.lpszClassName, L"", WS_CHILD | WS_VISIBLE, 10, 10, 100, 60, top, nullptr,
                                       cls.hInstance, nullptr);
        ASSERT_NE(child, nullptr);
        all.push_back(top);
        all.push_back(child);
    }
    Fixture::PumpPending();
    WindowLog::paints.clear();
    const int creates = WindowLog::creates;

    AppTheme::SetDark(false);
    // RDW_UPDATENOW paints before SetDark returns: nothing needs pumping.
    for (HWND window : all) EXPECT_GE(WindowLog::paints[window], 1) << window;
    EXPECT_EQ(WindowLog::creates, creates);
    tops.clear();
    ::UnregisterClassW(cls.lpszClassName, cls.hInstance);
}

// Renders into a 32-bit ARGB bitmap and reads pixels back.
class Canvas {
public:
    explicit Canvas(int size) : bitmap_(size, size, PixelFormat32bppARGB), graphics_(&bitmap_) {
        graphics_.Clear(Gdiplus::Color(0, 0, 0, 0));
    }
    Gdiplus::Graphics& G() { return graphics_; }
    [[nodiscard]] Rgba At(int x, int y) {
        Gdiplus::Color c;
        bitmap_.GetPixel(x, y, &c);
        return {c.GetR(), c.GetG(), c.GetB(), c.GetA()};
    }

private:
    Gdiplus::Bitmap bitmap_;
    Gdiplus::Graphics graphics_;
};

TEST(IconPathBuild, ScalesFromTheIconBoxAndKeepsTheFillRule) {
    GdiplusSession gdiplus;
    const auto square = Icons::Get(L"M0 0h24v24H0z");
    const auto path = BuildIconPath(*square, Gdiplus::RectF(10, 20, 48, 36));
    Gdiplus::RectF bounds;
    path->GetBounds(&bounds);
    EXPECT_FLOAT_EQ(bounds.X, 10);
    EXPECT_FLOAT_EQ(bounds.Y, 20);
    EXPECT_FLOAT_EQ(bounds.Width, 48);
    EXPECT_FLOAT_EQ(bounds.Height, 36);
    EXPECT_EQ(path->GetFillMode(), Gdiplus::FillModeAlternate);
    EXPECT_EQ(BuildIconPath(*Icons::Get(L"F1 M0 0h24v24H0z"), Gdiplus::RectF(0, 0, 24, 24))->GetFillMode(),
              Gdiplus::FillModeWinding);

    // A ring (even-odd hole) drawn at 48 px: the rim is filled, the hole and the outside are not.
    Canvas canvas(48);
    AppTheme::Icon(canvas.G(), L"M12 2a10 10 0 1 0 0 20a10 10 0 1 0 0-20z M12 6a6 6 0 1 0 0 12a6 6 0 1 0 0-12z",
                   Gdiplus::RectF(0, 0, 48, 48), Colors::Danger);
    EXPECT_EQ(canvas.At(24, 8), Colors::Danger);  // on the rim (radius 16 of 20)
    EXPECT_EQ(canvas.At(24, 24).a, 0);            // the hole
    EXPECT_EQ(canvas.At(2, 2).a, 0);              // outside
}

TEST(IconPathBuild, MalformedPathDrawsOnlyTheTinySquare) {
    GdiplusSession gdiplus;
    Canvas canvas(24);
    AppTheme::Icon(canvas.G(), L"M3 3 Q oops", Gdiplus::RectF(0, 0, 24, 24), Colors::Accent);
    EXPECT_GT(canvas.At(0, 0).a, 0);
    for (int y = 2; y < 24; y += 3)
        for (int x = 2; x < 24; x += 3) EXPECT_EQ(canvas.At(x, y).a, 0) << x << "," << y;
}

TEST(AppThemeAssets, LogoIsA512SquareWithTransparentCorners) {
    GdiplusSession gdiplus;
    const auto logo = AppTheme::Logo();
    ASSERT_NE(logo, nullptr);
    EXPECT_EQ(logo->GetWidth(), 512u);
    EXPECT_EQ(logo->GetHeight(), 512u);
    EXPECT_TRUE(Gdiplus::IsAlphaPixelFormat(logo->GetPixelFormat()));
    Gdiplus::Color corner, centre;
    logo->GetPixel(1, 1, &corner);
    logo->GetPixel(256, 470, &centre);
    EXPECT_EQ(corner.GetA(), 0);
    EXPECT_EQ(centre.GetA(), 255);
    EXPECT_EQ(AppTheme::Logo(), logo);  // decoded once

    // Drawn into a 64-px box it fills the box uniformly.
    Canvas canvas(64);
    AppTheme::PaintLogo(canvas.G(), Gdiplus::RectF(0, 0, 64, 64));
    EXPECT_EQ(canvas.At(32, 60).a, 255);
    EXPECT_LT(canvas.At(0, 0).a, 40);
}

TEST(AppThemeAssets, MissingLogoDrawsTheRoundedAccentSquare) {
    GdiplusSession gdiplus;
    Canvas canvas(100);
    AppTheme::PaintLogo(canvas.G(), Gdiplus::RectF(0, 0, 100, 100), nullptr);
    EXPECT_EQ(canvas.At(50, 50), AppTheme::Accent);
    EXPECT_EQ(canvas.At(50, 1), AppTheme::Accent);  // straight edges reach the box
    // Radius 24: the arc crosses the diagonal at 24 − 24/√2 ≈ 7.
    EXPECT_EQ(canvas.At(5, 5).a, 0);
    EXPECT_EQ(canvas.At(10, 10), AppTheme::Accent);
}

#pragma pack(push, 2)
struct GroupIconEntry {
    BYTE width, height, colours, reserved;
    WORD planes, bitCount;
    DWORD bytes;
    WORD id;
};
struct GroupIconHeader {
    WORD reserved, type, count;
    GroupIconEntry entries[1];
};
#pragma pack(pop)

TEST(AppThemeAssets, WindowIconHasTheNineSizes) {
    HMODULE module = ::GetModuleHandleW(nullptr);
    HRSRC group = ::FindResourceW(module, MAKEINTRESOURCEW(IDI_APP), RT_GROUP_ICON);
    ASSERT_NE(group, nullptr);
    const auto* header = static_cast<const GroupIconHeader*>(::LockResource(::LoadResource(module, group)));
    ASSERT_NE(header, nullptr);
    ASSERT_EQ(header->count, 9);
    const int sizes[] = {16, 20, 24, 32, 40, 48, 64, 128, 256};
    for (int i = 0; i < 9; ++i) {
        const auto& entry = header->entries[i];
        EXPECT_EQ(entry.width == 0 ? 256 : entry.width, sizes[i]);
        EXPECT_EQ(entry.bitCount, 32);
        // Each image is a PNG.
        HRSRC image = ::FindResourceW(module, MAKEINTRESOURCEW(entry.id), RT_ICON);
        ASSERT_NE(image, nullptr);
        const auto* bytes = static_cast<const unsigned char*>(::LockResource(::LoadResource(module, image)));
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes) + 1, 3), "PNG");
    }
    for (int size : sizes) {
        SCOPED_TRACE(size);
        HICON icon = AppTheme::WindowIcon(size);
        ASSERT_NE(icon, nullptr);
        EXPECT_EQ(AppTheme::WindowIcon(size), icon);  // kept
        ICONINFO info{};
        ASSERT_TRUE(::GetIconInfo(icon, &info));
        BITMAP bitmap{};
        ::GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
        EXPECT_EQ(bitmap.bmWidth, size);
        if (info.hbmColor) ::DeleteObject(info.hbmColor);
        if (info.hbmMask) ::DeleteObject(info.hbmMask);
    }
    EXPECT_EQ(AppTheme::WindowIcon(), AppTheme::WindowIcon(::GetSystemMetrics(SM_CXICON)));
}

}  // namespace
}  // namespace Vantorel::Ui
