#include <gtest/gtest.h>

#include "ui/graphics/Color.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {
namespace {

TEST(ThemeColor, BlendTruncatesEachChannelAndIsOpaque) {
    // Red: 38 + 203 × 0.25 = 88.75 → 88.
    EXPECT_EQ(Blend(DarkPalette.Border, DarkPalette.Text, 0.25), Rgb(0x58606F));
    EXPECT_EQ(Blend(LightPalette.Border, LightPalette.Text, 0.25), Rgb(0xA8B0BE));
    EXPECT_EQ(DarkPalette.BorderHover(), Rgb(0x58606F));
    EXPECT_EQ(Blend(Rgba{10, 20, 30, 0}, Rgba{200, 100, 0, 7}, 0.0), (Rgba{10, 20, 30, 255}));
    EXPECT_EQ(Blend(Rgba{10, 20, 30, 0}, Rgba{200, 100, 0, 7}, 1.0), (Rgba{200, 100, 0, 255}));
    // Falling channels truncate too: 100 + (0 − 100) × 0.333 = 66.7 → 66.
    EXPECT_EQ(Blend(Rgb(0x646464), Rgb(0x000000), 0.333), Rgb(0x424242));
}

TEST(ThemeColor, RgbWithAlphaAndOver) {
    EXPECT_EQ(Rgb(0x0EA5E9), (Rgba{0x0E, 0xA5, 0xE9, 255}));
    EXPECT_EQ(WithAlpha(Colors::Danger, 32), (Rgba{0xEF, 0x44, 0x44, 32}));
    EXPECT_EQ(Over(WithAlpha(Colors::Danger, 255), Rgb(0x123456)), Colors::Danger);
    EXPECT_EQ(Over(WithAlpha(Colors::Danger, 0), Rgb(0x123456)), Rgb(0x123456));
    // (255·128 + 0·127 + 127) / 255 = 128 (rounded).
    EXPECT_EQ(Over(Rgba{255, 0, 100, 128}, Rgb(0x000064)), (Rgba{128, 0, 100, 255}));
    EXPECT_EQ(Over(Rgba{0, 0, 0, 51}, Rgb(0xFFFFFF)), (Rgba{204, 204, 204, 255}));
}

TEST(ThemeColor, InkResolvesAgainstThePalette) {
    EXPECT_TRUE(Ink().IsNone());
    EXPECT_EQ(DarkPalette.Resolve(Ink::None()), (Rgba{}));
    EXPECT_EQ(DarkPalette.Resolve(Ink::K(Key::Text)), Rgb(0xF1F5F9));
    EXPECT_EQ(LightPalette.Resolve(Ink::K(Key::Text)), Rgb(0x0F172A));
    EXPECT_EQ(LightPalette.Resolve(Ink::K(Key::Border, 40)), WithAlpha(Rgb(0xDCE3F0), 40));
    EXPECT_EQ(LightPalette.Resolve(Ink::V(WithAlpha(Colors::Accent, 38))), WithAlpha(Colors::Accent, 38));
    EXPECT_EQ(DarkPalette.Resolve(Ink::K(Key::Surface).Faded(0.5)), WithAlpha(Rgb(0x171D29), 127));
    EXPECT_EQ(DarkPalette.Resolve(Ink::V(Colors::Success).Faded(0.5)), WithAlpha(Colors::Success, 127));
}

TEST(ThemePalette, StatusColoursAndBothPalettes) {
    EXPECT_EQ(Colors::Accent, Rgb(0x0EA5E9));
    EXPECT_EQ(Colors::AccentHover, Rgb(0x38BDF8));
    EXPECT_EQ(Colors::AccentPressed, Rgb(0x0284C7));
    EXPECT_EQ(Colors::Success, Rgb(0x10B981));
    EXPECT_EQ(Colors::Warn, Rgb(0xF59E0B));
    EXPECT_EQ(Colors::Danger, Rgb(0xEF4444));
    EXPECT_EQ(Colors::Violet, Rgb(0x8B5CF6));
    EXPECT_EQ(Colors::Muted, Rgb(0x64748B));

    struct Row {
        Key key;
        uint32_t light, dark;
    };
    const Row rows[] = {
        {Key::Bg, 0xF3F5FA, 0x0D1117},         {Key::Sidebar, 0xFFFFFF, 0x131822},
        {Key::Surface, 0xFFFFFF, 0x171D29},    {Key::SurfaceAlt, 0xF8FAFC, 0x111620},
        {Key::SurfaceHover, 0xEEF6FD, 0x1F2737}, {Key::SurfaceSelected, 0xDBEEFB, 0x16314A},
        {Key::Border, 0xDCE3F0, 0x262F42},     {Key::Text, 0x0F172A, 0xF1F5F9},
        {Key::SubText, 0x64748B, 0x94A3B8},    {Key::Input, 0xFFFFFF, 0x121721},
    };
    static_assert(std::size(rows) == KeyCount);
    for (const auto& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.key));
        EXPECT_EQ(LightPalette.Get(row.key), Rgb(row.light));
        EXPECT_EQ(DarkPalette.Get(row.key), Rgb(row.dark));
    }
}

}  // namespace
}  // namespace Vantorel::Ui
