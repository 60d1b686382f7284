#include <gtest/gtest.h>

#include "ui/graphics/ButtonLook.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {
namespace {

TEST(ButtonLookClasses, NamesParse) {
    EXPECT_EQ(ParseBtnClass(L""), BtnClass::Default);
    EXPECT_EQ(ParseBtnClass(L"accent"), BtnClass::Accent);
    EXPECT_EQ(ParseBtnClass(L"danger"), BtnClass::Danger);
    EXPECT_EQ(ParseBtnClass(L"warn"), BtnClass::Warn);
    EXPECT_EQ(ParseBtnClass(L"ghost"), BtnClass::Ghost);
    EXPECT_EQ(ParseBtnClass(L"Accent"), std::nullopt);
    EXPECT_EQ(ParseBtnClass(L"primary"), std::nullopt);
}

TEST(ButtonLookClasses, RestHoverPressedPerClass) {
    const ButtonState rest{}, hover{true, false, false}, pressed{true, true, false};
    struct Row {
        BtnClass cls;
        ButtonState state;
        Ink background, foreground, border;
        float width;
    };
    const Ink white = Ink::V(Colors::White);
    const Row rows[] = {
        {BtnClass::Default, rest, Ink::K(Key::Surface), Ink::K(Key::Text), Ink::K(Key::Border), 1},
        {BtnClass::Default, hover, Ink::K(Key::SurfaceHover), Ink::K(Key::Text), Ink::K(Key::Border), 1},
        {BtnClass::Default, pressed, Ink::K(Key::SurfaceSelected), Ink::K(Key::Text), Ink::K(Key::Border), 1},
        {BtnClass::Accent, rest, Ink::V(Colors::Accent), white, Ink::None(), 0},
        {BtnClass::Accent, hover, Ink::V(Colors::AccentHover), white, Ink::None(), 0},
        {BtnClass::Accent, pressed, Ink::V(Colors::AccentPressed), white, Ink::None(), 0},
        {BtnClass::Danger, rest, Ink::V(WithAlpha(Colors::Danger, 32)), Ink::V(Colors::Danger),
         Ink::V(WithAlpha(Colors::Danger, 85)), 1},
        {BtnClass::Danger, hover, Ink::V(Colors::Danger), white, Ink::V(WithAlpha(Colors::Danger, 85)), 1},
        {BtnClass::Danger, pressed, Ink::V(Rgb(0xDC2626)), white, Ink::V(WithAlpha(Colors::Danger, 85)), 1},
        {BtnClass::Warn, rest, Ink::V(WithAlpha(Colors::Warn, 32)), Ink::V(Colors::Warn),
         Ink::V(WithAlpha(Colors::Warn, 85)), 1},
        {BtnClass::Warn, hover, Ink::V(Colors::Warn), white, Ink::V(WithAlpha(Colors::Warn, 85)), 1},
        {BtnClass::Warn, pressed, Ink::V(Rgb(0xD97706)), white, Ink::V(WithAlpha(Colors::Warn, 85)), 1},
        {BtnClass::Ghost, rest, Ink::None(), Ink::K(Key::Text), Ink::None(), 0},
        {BtnClass::Ghost, hover, Ink::K(Key::SurfaceHover), Ink::K(Key::Text), Ink::None(), 0},
        {BtnClass::Ghost, pressed, Ink::K(Key::SurfaceSelected), Ink::K(Key::Text), Ink::None(), 0},
    };
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Row& row = rows[i];
        const ButtonLook look = LookOf(row.cls, row.state);
        EXPECT_EQ(look.background, row.background);
        EXPECT_EQ(look.foreground, row.foreground);
        EXPECT_EQ(look.border, row.border);
        EXPECT_EQ(look.borderWidth, row.width);
        EXPECT_EQ(look.opacity, 1.0f);
    }
}

TEST(ButtonLookClasses, DisabledIsHalfOpaqueWhateverThePointer) {
    for (BtnClass cls : {BtnClass::Default, BtnClass::Accent, BtnClass::Danger, BtnClass::Warn, BtnClass::Ghost}) {
        SCOPED_TRACE(static_cast<int>(cls));
        const ButtonLook look = LookOf(cls, {true, true, true});
        EXPECT_EQ(look.background, Ink::K(Key::SurfaceAlt));
        EXPECT_EQ(look.foreground, Ink::K(Key::SubText));
        EXPECT_EQ(look.opacity, 0.5f);
        EXPECT_EQ(look.borderWidth, LookOf(cls, {}).borderWidth);
    }
}

}  // namespace
}  // namespace Vantorel::Ui
