#include <gtest/gtest.h>

#include "ui/layout/Panels.h"
#include "ui/layout/Visuals.h"
#include "ui/layout/FakeTextMeasurer.h"
#include "ui/layout/RecordingPainter.h"

namespace Vantorel::Ui {
namespace {

using Test::FakeTextMeasurer;
using Test::RecordingPainter;

void Layout(Node& root, float w, float h) {
    FakeTextMeasurer m;
    LayoutCtx ctx{m};
    root.DoMeasure({w, h}, ctx);
    root.DoArrange({0, 0, w, h}, ctx);
}

std::unique_ptr<BoxNode> CardWith(NodePtr child) {
    auto card = std::make_unique<BoxNode>();
    card->radius = 12;
    card->borderWidth = 1;
    card->fill = Ink::K(Key::Surface);
    card->border = Ink::K(Key::Border);
    card->padding = Thick(10);
    card->Add(std::move(child));
    return card;
}

TEST(NodePaint, BoxesResolveTheirInksAgainstThePalette) {
    auto card = CardWith(std::make_unique<TextNode>(L"Hello", TextStyle{13}, Ink::K(Key::SubText), false));
    Layout(*card, 200, 100);
    for (const Palette* palette : {&DarkPalette, &LightPalette}) {
        RecordingPainter p(*palette);
        card->PaintTree(p);
        ASSERT_EQ(p.calls.size(), 2u);
        EXPECT_EQ(p.calls[0].what, "round");
        EXPECT_EQ(p.calls[0].radius, 12);
        EXPECT_EQ(p.calls[0].colour, palette->Surface);
        EXPECT_EQ(p.calls[0].border, palette->Border);
        EXPECT_EQ(p.calls[0].borderWidth, 1);
        EXPECT_EQ(p.calls[1].what, "text");
        EXPECT_EQ(p.calls[1].colour, palette->SubText);
        EXPECT_EQ(p.calls[1].rect.x, 11);
    }
}

TEST(NodePaint, TextOnATranslucentBadgeIsCompositedOntoItsBackdrop) {
    auto badge = std::make_unique<BoxNode>();
    badge->fill = Ink::V(WithAlpha(Colors::Danger, 42));
    auto* text = badge->Add(std::make_unique<TextNode>(L"Failed", TextStyle{10.5f, 600}, Ink::V(WithAlpha(Colors::Danger, 128)), false));
    auto card = CardWith(std::move(badge));
    Layout(*card, 200, 60);
    const Rgba badgeBackdrop = Over(WithAlpha(Colors::Danger, 42), DarkPalette.Surface);
    EXPECT_EQ(text->Backdrop(DarkPalette), badgeBackdrop);
    RecordingPainter p(DarkPalette);
    card->PaintTree(p);
    ASSERT_EQ(p.calls.back().what, "text");
    EXPECT_EQ(p.calls.back().colour, Over(WithAlpha(Colors::Danger, 128), badgeBackdrop));
    EXPECT_EQ(p.calls.back().colour.a, 255);
}

TEST(NodePaint, GroupOpacityFadesFillsAndText) {
    auto box = std::make_unique<BoxNode>();
    box->fill = Ink::V(Colors::Accent);
    box->opacity = 0.5f;
    box->Add(std::make_unique<TextNode>(L"Off", TextStyle{13}, Ink::V(Colors::White), false));
    auto card = CardWith(std::move(box));
    Layout(*card, 200, 60);
    RecordingPainter p(LightPalette);
    card->PaintTree(p);
    ASSERT_EQ(p.calls.size(), 3u);
    EXPECT_EQ(p.calls[1].colour, WithAlpha(Colors::Accent, 128));
    // White at half opacity over (accent at half over the white card).
    const Rgba under = Over(WithAlpha(Colors::Accent, 128), LightPalette.Surface);
    EXPECT_EQ(p.calls[2].colour, Over(WithAlpha(Colors::White, 128), under));
}

TEST(NodePaint, CollapsedAndClippedNodesAreSkipped) {
    StackNode s(Orientation::Vertical, 0);
    for (int i = 0; i < 10; ++i) {
        auto b = std::make_unique<BoxNode>();
        b->height = 20;
        b->fill = Ink::K(Key::Surface);
        s.Add(std::move(b));
    }
    s.Children()[1]->SetVisible(false);
    Layout(s, 100, 200);
    RecordingPainter p(DarkPalette);
    p.clip = {0, 40, 100, 30};  // the 3rd and 4th visible boxes (y 40..60 and 60..80)
    s.PaintTree(p);
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].rect.y, 40);
    EXPECT_EQ(p.calls[1].rect.y, 60);
}

TEST(NodePaint, HoverAndPressedFillsReplaceTheRestingFill) {
    BoxNode b;
    b.fill = Ink::K(Key::Surface);
    b.hoverFill = Ink::K(Key::SurfaceHover);
    b.pressedFill = Ink::K(Key::SurfaceSelected);
    int clicks = 0;
    b.onClick = [&] { ++clicks; };
    EXPECT_TRUE(b.Clickable());
    EXPECT_EQ(b.Fill(), Ink::K(Key::Surface));
    b.hover = true;
    EXPECT_EQ(b.Fill(), Ink::K(Key::SurfaceHover));
    b.pressed = true;
    EXPECT_EQ(b.Fill(), Ink::K(Key::SurfaceSelected));
    b.OnClick();
    EXPECT_EQ(clicks, 1);
    BoxNode plain;
    EXPECT_FALSE(plain.Clickable());
}

TEST(NodePaint, ImagesKeepTheirAspectAndIconsTheirBox) {
    auto pixels = std::make_shared<ImagePixels>();
    pixels->width = 64;
    pixels->height = 32;
    pixels->bgra.assign(64 * 32, 0xFF0000FFu);
    StackNode s(Orientation::Horizontal, 4);
    s.Add(std::make_unique<ImageNode>(pixels, 40));
    s.Add(std::make_unique<IconNode>(L"M1,1H23V23H1Z", 20, Ink::V(Colors::Accent)))->va = Align::Center;
    Layout(s, 200, 40);
    RecordingPainter p(DarkPalette);
    s.PaintTree(p);
    ASSERT_EQ(p.calls.size(), 2u);
    EXPECT_EQ(p.calls[0].rect, (RectF{0, 10, 40, 20}));
    EXPECT_EQ(p.calls[1].rect, (RectF{44, 10, 20, 20}));
    EXPECT_EQ(p.calls[1].colour, Colors::Accent);
}

}  // namespace
}  // namespace Vantorel::Ui
