// The Xvfb smoke layer: a window built from every kit element, in both themes, at the
// system scale (96, and 144 in a child process whose prefix says LogPixels=144). Colours
// are checked inside known rectangles; the screenshots are saved under T:\artifacts\ui.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/kit/KitFixture.h"
#include "ui/kit/KitGallery.h"
#include "ui/Screenshot.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;
using Fixture::PumpFor;
using Fixture::PumpUntil;
using Fixture::ScreenPixels;

void Settle() { PumpFor(350ms); }

RECT ClientOnScreen(HWND window) {
    RECT rc{};
    ::GetClientRect(window, &rc);
    ::MapWindowPoints(window, nullptr, reinterpret_cast<POINT*>(&rc), 2);
    return rc;
}

class KitSmoke96 : public Fixture::KitFixture {
protected:
    std::wstring tag;
    std::wstring folder = Fixture::ArtifactsFolder();

    void SetUp() override {
        KitFixture::SetUp();
        tag = std::to_wstring(::GetDpiForSystem());
    }

    // At least 90 % of the pixels of `area` (content DIPs of `surface`) are within 4 of the
    // colour: anti-aliased edges and text stay outside the areas chosen.
    void ExpectArea(const char* what, const ScreenPixels& shot, const Surface& surface, const RectF& area, Rgba colour) {
        const RECT r = surface.ToClient(area);
        ASSERT_GT(r.right - r.left, 0) << what;
        ASSERT_GT(r.bottom - r.top, 0) << what;
        const auto [matching, total] = shot.CountNear(r, colour, 4);
        const Rgba seen = shot.At((r.left + r.right) / 2, (r.top + r.bottom) / 2);
        EXPECT_GE(matching * 10, total * 9) << what << ": " << matching << " of " << total << " pixels near #" << std::hex
                                            << (colour.r << 16 | colour.g << 8 | colour.b) << ", centre is #"
                                            << (seen.r << 16 | seen.g << 8 | seen.b);
    }

    void Save(const ScreenPixels& shot, const std::wstring& name) {
        EXPECT_TRUE(shot.SavePng(folder + L"\\" + name + L"-" + tag + L".png")) << Core::Text::ToUtf8(name);
    }
};

TEST_F(KitSmoke96, EveryElementInBothThemesWithDialogMenuAndDropDown) {
    if (const char* expected = std::getenv("VANTOREL_SMOKE_DPI")) {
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
    Settle();
    Surface& s = window->Content();
    const float scale = s.Scale();
    EXPECT_FLOAT_EQ(scale, static_cast<float>(::GetDpiForSystem()) / 96.0f);

    for (const bool dark : {true, false}) {
        const std::wstring theme = dark ? L"dark" : L"light";
        SCOPED_TRACE(Core::Text::ToUtf8(theme));
        AppTheme::SetDark(dark);
        Settle();
        const Palette& pal = dark ? DarkPalette : LightPalette;
        const ScreenPixels shot(ClientOnScreen(s.Hwnd()));
        Save(shot, L"kit-" + theme);

        ExpectArea("window background", shot, s, {3, 3, 10, 10}, pal.Bg);
        const RectF card = g.card->Bounds();
        ExpectArea("card", shot, s, {card.x + 16, card.y + 3, card.w - 32, 8}, pal.Surface);
        auto padOf = [](const Node& n) {
            const RectF b = n.Bounds();
            return RectF{b.x + 3, b.y + b.h / 2 - 4, 7, 8};
        };
        ExpectArea("accent button", shot, s, padOf(*g.accent), Colors::Accent);
        ExpectArea("danger button", shot, s, padOf(*g.danger), Over(WithAlpha(Colors::Danger, 32), pal.Surface));
        ExpectArea("warn button", shot, s, padOf(*g.warn), Over(WithAlpha(Colors::Warn, 32), pal.Surface));
        ExpectArea("ghost button", shot, s, padOf(*g.ghost), pal.Surface);
        ExpectArea("default button", shot, s, padOf(*g.plain), pal.Surface);
        ExpectArea("disabled button", shot, s, padOf(*g.disabled), Over(WithAlpha(pal.SurfaceAlt, 128), pal.Surface));
        auto boxOf = [](const Node& n) {
            const RectF b = n.Bounds();
            return RectF{b.x, b.y + (b.h - CheckNode::BoxSize) / 2, CheckNode::BoxSize, CheckNode::BoxSize};
        };
        const RectF on = boxOf(*g.checked), off = boxOf(*g.unchecked), mixed = boxOf(*g.mixed);
        ExpectArea("ticked box", shot, s, {on.x + 3, on.y + 3, 3, 3}, Colors::Accent);
        ExpectArea("empty box", shot, s, {off.x + 5, off.y + 5, 8, 8}, pal.Input);
        ExpectArea("mixed box", shot, s, {mixed.x + 4, mixed.y + 3, 10, 3}, Colors::Accent);
        ExpectArea("text box", shot, s, padOf(*g.search), pal.Input);
        ExpectArea("combo box", shot, s, padOf(*g.combo), pal.Input);
        const RectF badge = g.badge->Bounds();
        ExpectArea("badge", shot, s, {badge.x + 1.5f, badge.y + badge.h / 2 - 1, 3, 2},
                   Over(WithAlpha(Colors::Success, 42), pal.Surface));
        const RectF bar = g.progress->Bounds();
        ExpectArea("progress done", shot, s, {bar.x + bar.w * 0.1f, bar.y + 1, bar.w * 0.2f, 2}, Colors::Accent);
        ExpectArea("progress track", shot, s, {bar.x + bar.w * 0.6f, bar.y + 1, bar.w * 0.3f, 2}, pal.Border);
        const RectF list = g.list->Bounds();
        ExpectArea("list row", shot, s, {list.Right() - 130, list.y + 36 + 4, 20, 6}, pal.Surface);
        ExpectArea("ticked row", shot, s, {list.x + 13, list.y + 9 + 3, 3, 3}, Colors::Accent);

        // Under the pointer the accent button lightens.
        const RECT accent = s.ToClient(g.accent->Bounds());
        POINT centre{(accent.left + accent.right) / 2, (accent.top + accent.bottom) / 2};
        ::ClientToScreen(s.Hwnd(), &centre);
        ::SetCursorPos(centre.x, centre.y);
        Settle();
        {
            const ScreenPixels hovered(ClientOnScreen(s.Hwnd()));
            ExpectArea("hovered accent button", hovered, s, padOf(*g.accent), Colors::AccentHover);
            Save(hovered, L"kit-hover-" + theme);
        }
        ::SetCursorPos(2, 2);
        Settle();

        // The drop-down of the combo box.
        ::SendMessageW(g.combo->Hwnd(), CB_SHOWDROPDOWN, TRUE, 0);
        Settle();
        COMBOBOXINFO info{};
        info.cbSize = sizeof(info);
        ASSERT_TRUE(::GetComboBoxInfo(g.combo->Hwnd(), &info));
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
        Settle();
        HWND dialog = ::FindWindowW(L"Vantorel.Window", L"Delete 3 programs?");
        ASSERT_NE(dialog, nullptr);
        EXPECT_FALSE(::IsWindowEnabled(window->Hwnd()));
        HWND dialogSurface = ::GetWindow(dialog, GW_CHILD);
        Surface* ds = Surface::FromHwnd(dialogSurface);
        ASSERT_NE(ds, nullptr);
        const ScreenPixels dshot(ClientOnScreen(dialogSurface));
        Save(dshot, L"kit-dialog-" + theme);
        RECT dialogClient{};
        ::GetClientRect(dialog, &dialogClient);
        EXPECT_EQ(dialogClient.right, std::lround(480 * scale));
        ExpectArea("dialog background", dshot, *ds, {3, 3, 10, 10}, pal.Bg);
        ExpectArea("dialog tile", dshot, *ds, {20 + 12, 20 + 2, 16, 3}, Over(WithAlpha(Colors::Danger, 38), pal.Bg));
        auto* keep = ds->Root()->FindAs<ButtonNode>(L"ask.button1");
        ASSERT_NE(keep, nullptr);
        EXPECT_EQ(keep->Class(), BtnClass::Accent);
        EXPECT_EQ(ds->Root()->FindAs<ButtonNode>(L"ask.button0")->Class(), BtnClass::Danger);
        ExpectArea("dialog accent button", dshot, *ds, padOf(*keep), Colors::Accent);
        keep->Click();
        EXPECT_EQ(PumpUntil(answer), 1);
        EXPECT_TRUE(::IsWindowEnabled(window->Hwnd()));
        EXPECT_FALSE(::IsWindow(dialog));
    }
    EXPECT_TRUE(UiErrors().empty());
    window->Destroy();
    PumpFor(50ms);
}

// Runs the suite above in a second process after setting LogPixels=144 in this test's own
// (throw-away) prefix: Wine reads the DPI once per process.
TEST(KitSmoke144, TheGalleryAtOneAndAHalfScale) {
    const DWORD dpi = 144;
    ASSERT_EQ(::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)),
              ERROR_SUCCESS);
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=KitSmoke96.*";
    ::SetEnvironmentVariableW(L"VANTOREL_SMOKE_DPI", L"144");
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    ASSERT_TRUE(::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi));
    Core::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    ASSERT_EQ(::WaitForSingleObject(process.get(), 240000), WAIT_OBJECT_0);
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    for (const wchar_t* name : {L"kit-dark-144.png", L"kit-light-144.png", L"kit-dialog-dark-144.png"})
        EXPECT_TRUE(Fixture::Exists(Fixture::ArtifactsFolder() + L"\\" + name)) << Core::Text::ToUtf8(name);
}

}  // namespace
}  // namespace Vantorel::Ui
