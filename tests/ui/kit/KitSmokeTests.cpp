// The Xvfb smoke layer: a window built from every kit element, in both themes, at the
// system scale (96, and 144 in a child process whose prefix says LogPixels=144). Colours
// are checked inside known rectangles; the screenshots are saved under T:\artifacts\ui.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/runtime/Dispatcher.h"
#include "support/AtDpi.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/KitGallery.h"
#include "ui/Screenshot.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::ScreenPixels;

RECT ClientOnScreen(HWND window) {
    RECT rc{};
    ::GetClientRect(window, &rc);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

// An area (content DIPs of a surface) and the colour it should show.
struct Look {
    const char* what;
    RectF area;
    Rgba colour;
};

class KitSmoke96 : public Fixture::KitFixture {
protected:
    std::wstring tag;
    std::wstring folder = Fixture::ArtifactsFolder();

    void SetUp() override {
        KitFixture::SetUp();
        tag = std::to_wstring(::GetDpiForSystem());
    }

    // At least 90 % of the pixels of the area are within 4 of the colour: anti-aliased edges
    // and text stay outside the areas chosen.
    static bool Shows(const ScreenPixels& shot, const Surface& surface, const Look& look) {
        const auto [matching, total] = shot.CountNear(surface.ToClient(look.area), look.colour, 4);
        return total > 0 && matching * 10 >= total * 9;
    }
    void ExpectArea(const ScreenPixels& shot, const Surface& surface, const Look& look) {
        const RECT r = surface.ToClient(look.area);
        ASSERT_GT(r.right - r.left, 0) << look.what;
        ASSERT_GT(r.bottom - r.top, 0) << look.what;
        const auto [matching, total] = shot.CountNear(r, look.colour, 4);
        const Rgba seen = shot.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        const Rgba colour = look.colour;
        EXPECT_GE(matching * 10, total * 9) << look.what << ": " << matching << " of " << total << " pixels near #"
                                            << std::hex << (colour.r << 16 | colour.g << 8 | colour.b)
                                            << ", centre is #" << (seen.r << 16 | seen.g << 8 | seen.b);
    }
    // Waits until the screen (what Wine has handed to Xvfb so far) shows every look, then
    // checks each on one shot, which it returns.
    ScreenPixels ExpectOnScreen(const Surface& surface, const std::vector<Look>& looks) {
        const auto all = [&](const ScreenPixels& shot) {
            for (const Look& look : looks)
                if (!Shows(shot, surface, look)) return false;
            return true;
        };
        EXPECT_TRUE(PumpUntil([&] { return all(ScreenPixels(ClientOnScreen(surface.Hwnd()))); }));
        ScreenPixels shot(ClientOnScreen(surface.Hwnd()));
        for (const Look& look : looks) ExpectArea(shot, surface, look);
        return shot;
    }

    void Save(const ScreenPixels& shot, const std::wstring& name) {
        EXPECT_TRUE(shot.SavePng(folder + L"\\" + name + L"-" + tag + L".png")) << Core::Text::ToUtf8(name);
    }
};

TEST_F(KitSmoke96, EveryElementInBothThemesWithDialogMenuAndDropDown) {
    if (const char* expected = std::getenv("VANTOREL_TEST_DPI")) {
        ASSERT_EQ(::GetDpiForSystem(), static_cast<UINT>(std::atoi(expected)));
    }
    Fixture::KitGallery g = Fixture::BuildKitGallery();
    auto window = std::make_shared<Window>();
    Window::Options options;
    options.title = L"Kit gallery";
    options.width = 1000;
    options.height = 620;
    window->Create(options);
    window->Content().SetRoot(std::move(g.root));
    ::SetWindowPos(window->Hwnd(), HWND_TOP, 0, 0, 0, 0, SWP_NOSIZE);
    window->Show();
    PumpPending();
    Surface& s = window->Content();
    const float scale = s.Scale();
    EXPECT_FLOAT_EQ(scale, static_cast<float>(::GetDpiForSystem()) / 96.0f);

    for (const bool dark : {true, false}) {
        const std::wstring theme = dark ? L"dark" : L"light";
        SCOPED_TRACE(Core::Text::ToUtf8(theme));
        AppTheme::SetDark(dark);
        const Palette& pal = dark ? DarkPalette : LightPalette;
        const RectF card = g.card->Bounds();
        auto padOf = [](const Node& n) {
            const RectF b = n.Bounds();
            return RectF{b.x + 3, b.y + b.h / 2 - 4, 7, 8};
        };
        auto boxOf = [](const Node& n) {
            const RectF b = n.Bounds();
            return RectF{b.x, b.y + (b.h - CheckNode::BoxSize) / 2, CheckNode::BoxSize, CheckNode::BoxSize};
        };
        const RectF on = boxOf(*g.checked), off = boxOf(*g.unchecked), mixed = boxOf(*g.mixed);
        const RectF badge = g.badge->Bounds();
        const RectF bar = g.progress->Bounds();
        const RectF list = g.list->Bounds();
        const Look accentButton{"accent button", padOf(*g.accent), Colors::Accent};
        const ScreenPixels shot = ExpectOnScreen(
            s, {
                   {"window background", {3, 3, 10, 10}, pal.Bg},
                   {"card", {card.x + 16, card.y + 3, card.w - 32, 8}, pal.Surface},
                   accentButton,
                   {"danger button", padOf(*g.danger), Over(WithAlpha(Colors::Danger, 32), pal.Surface)},
                   {"warn button", padOf(*g.warn), Over(WithAlpha(Colors::Warn, 32), pal.Surface)},
                   {"ghost button", padOf(*g.ghost), pal.Surface},
                   {"default button", padOf(*g.plain), pal.Surface},
                   {"disabled button", padOf(*g.disabled), Over(WithAlpha(pal.SurfaceAlt, 128), pal.Surface)},
                   {"ticked box", {on.x + 3, on.y + 3, 3, 3}, Colors::Accent},
                   {"empty box", {off.x + 5, off.y + 5, 8, 8}, pal.Input},
                   {"mixed box", {mixed.x + 4, mixed.y + 3, 10, 3}, Colors::Accent},
                   {"text box", padOf(*g.search), pal.Input},
                   {"combo box", padOf(*g.combo), pal.Input},
                   {"badge", {badge.x + 1.5f, badge.y + badge.h / 2 - 1, 3, 2},
                    Over(WithAlpha(Colors::Success, 42), pal.Surface)},
                   {"progress done", {bar.x + bar.w * 0.1f, bar.y + 1, bar.w * 0.2f, 2}, Colors::Accent},
                   {"progress track", {bar.x + bar.w * 0.6f, bar.y + 1, bar.w * 0.3f, 2}, pal.Border},
                   {"list row", {list.Right() - 130, list.y + 36 + 4, 20, 6}, pal.Surface},
                   {"ticked row", {list.x + 13, list.y + 9 + 3, 3, 3}, Colors::Accent},
               });
        Save(shot, L"kit-" + theme);

        // Under the pointer the accent button lightens.
        const RECT accent = s.ToClient(g.accent->Bounds());
        POINT centre{(accent.left + accent.right) / 2, (accent.top + accent.bottom) / 2};
        ::ClientToScreen(s.Hwnd(), &centre);
        ::SetCursorPos(centre.x, centre.y);
        Save(ExpectOnScreen(s, {{"hovered accent button", padOf(*g.accent), Colors::AccentHover}}), L"kit-hover-" + theme);
        ::SetCursorPos(2, 2);
        (void)ExpectOnScreen(s, {accentButton});

        // The drop-down of the combo box.
        ::SendMessageW(g.combo->Hwnd(), CB_SHOWDROPDOWN, TRUE, 0);
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetComboBoxInfo(g.combo->Hwnd(), &info));
        EXPECT_TRUE(PumpUntil([&] { return ::IsWindowVisible(info.hwndList) != FALSE; }));
        RECT drop{};
        ::GetWindowRect(g.combo->Hwnd(), &drop);
        RECT listRect{};
        ::GetWindowRect(info.hwndList, &listRect);
        ::UnionRect(&drop, &drop, &listRect);
        Save(ScreenPixels(drop), L"kit-dropdown-" + theme);
        ::SendMessageW(g.combo->Hwnd(), CB_SHOWDROPDOWN, FALSE, 0);

        // A context menu: captured from a timer that runs inside the menu's own loop.
        PopupMenu menu;
        menu.Add(L"Uninstall", nullptr, Fixture::TrashIcon);
        menu.Add(L"Open install folder", nullptr, Fixture::AppsIcon);
        menu.AddSeparator();
        menu.Add(L"Delete entry", nullptr, Fixture::TrashIcon, true);
        bool captured = false;
        const auto timer = Dispatcher::StartTimer(400, [&] {
            HWND popup = ::FindWindowW(L"#32768", nullptr);
            if (popup) {
                RECT r{};
                ::GetWindowRect(popup, &r);
                Save(ScreenPixels(r), L"kit-menu-" + theme);
                captured = true;
            }
            ::EndMenu();
        });
        POINT at{40, 40};
        ::ClientToScreen(s.Hwnd(), &at);
        EXPECT_EQ(menu.Show(s.Hwnd(), at), -1);
        Dispatcher::StopTimer(timer);
        EXPECT_TRUE(captured);

        // The message dialog over its owner.
        auto answer = Kit::Ask(window->Hwnd(), L"Delete 3 programs?",
                               L"Their leftovers are backed up first. This cannot be undone from here.",
                               Kit::Buttons(L"Delete", L"Keep", L"Cancel"), Kit::WarningIcon, Colors::Danger, 1, 0);
        HWND dialog = nullptr;
        EXPECT_TRUE(PumpUntil([&] {
            dialog = ::FindWindowW(L"Vantorel.Window", L"Delete 3 programs?");
            return dialog != nullptr;
        }));
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(window->Hwnd()));
        HWND dialogSurface = ::GetWindow(dialog, GW_CHILD);
        Surface* ds = Surface::FromHwnd(dialogSurface);
        ASSERT_NE(ds, nullptr);
        RECT dialogClient{};
        ::GetClientRect(dialog, &dialogClient);
        EXPECT_EQ(dialogClient.right, std::lround(480 * scale));
        auto* keep = ds->Root()->FindAs<ButtonNode>(L"ask.button1");
        ASSERT_NE(keep, nullptr);
        EXPECT_EQ(keep->Class(), BtnClass::Accent);
        EXPECT_EQ(ds->Root()->FindAs<ButtonNode>(L"ask.button0")->Class(), BtnClass::Danger);
        Save(ExpectOnScreen(*ds, {{"dialog background", {3, 3, 10, 10}, pal.Bg},
                                  {"dialog tile", {20 + 12, 20 + 2, 16, 3}, Over(WithAlpha(Colors::Danger, 38), pal.Bg)},
                                  {"dialog accent button", padOf(*keep), Colors::Accent}}),
             L"kit-dialog-" + theme);
        keep->Click();
        EXPECT_EQ(PumpUntil(answer), 1);
        EXPECT_TRUE(::IsWindowEnabled(window->Hwnd()));
        EXPECT_FALSE(::IsWindow(dialog));
    }
    EXPECT_TRUE(UiErrors().empty());
    window->Destroy();
    PumpPending();
}

// Runs the suite above in a second process after setting LogPixels=144 in this test's own
// (throw-away) prefix: Wine reads the DPI once per process.
TEST(KitSmoke144, TheGalleryAtOneAndAHalfScale) {
    EXPECT_EQ(Fixture::RunSelfAtDpi(144, L"KitSmoke96.*"), 0u);
    for (const wchar_t* name : {L"kit-dark-144.png", L"kit-light-144.png", L"kit-dialog-dark-144.png"})
        EXPECT_TRUE(Fixture::Exists(Fixture::ArtifactsFolder() + L"\\" + name)) << Core::Text::ToUtf8(name);
}

}  // namespace
}  // namespace Vantorel::Ui
