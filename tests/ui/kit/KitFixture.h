#pragma once
// Base of the kit suites: the test thread is the UI thread (dispatcher, error funnels),
// GDI+ and the common controls are started as the program starts them, the theme saves into
// a folder of the test's own, and no dialog hook or scale override leaks into the next test.

#include <windows.h>
#include <commctrl.h>
// GDI+ needs the COM types that WIN32_LEAN_AND_MEAN leaves out.
#include <objidl.h>
#include <gdiplus.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "core/base/Settings.h"
#include "support/Fixtures.h"
#include "support/Pump.h"
#include "ui/controls/ControlNode.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/Surface.h"
#include "ui/kit/Kit.h"
#include "ui/kit/Pickers.h"
#include "ui/controls/PopupMenu.h"
#include "ui/runtime/RuntimeFixture.h"
#include "ui/windows/MessageLoop.h"
#include "ui/windows/Window.h"

namespace Vantorel::Fixture {

class KitFixture : public RuntimeFixture {
protected:
    void SetUp() override {
        RuntimeFixture::SetUp();
        static const ULONG_PTR gdiplus = [] {
            Gdiplus::GdiplusStartupInput input;
            ULONG_PTR token = 0;
            Gdiplus::GdiplusStartup(&token, &input, nullptr);
            INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES | ICC_LISTVIEW_CLASSES | ICC_BAR_CLASSES |
                                                                ICC_WIN95_CLASSES};
            ::InitCommonControlsEx(&controls);
            return token;
        }();
        (void)gdiplus;
        folder_ = std::make_unique<TempFolder>();
        Ui::AppTheme::SettingsFile = *folder_ / L"settings.cfg";
        Core::Settings::IsDark = true;
        Ui::AppTheme::Install();
    }
    void TearDown() override {
        Ui::Kit::AnswerHook = nullptr;
        Ui::Kit::PickerHook = nullptr;
        Ui::Kit::ClipboardMemoryHook = nullptr;
        Ui::PopupMenu::PickHook = nullptr;
        Ui::Window::ScaleOverride.reset();
        // A save still on its way lands in the test's folder, not in the next test's.
        (void)Core::Settings::FinishSaving(std::chrono::minutes(1));
        Ui::AppTheme::SettingsFile.clear();
        RuntimeFixture::TearDown();
        folder_.reset();
    }

    // A key as the keyboard hands it to the program's loop: to the window with the focus (the
    // active window when none has it), down, the character it types (when given), up; with
    // Alt or Shift held or not. The focus is not set first: the key goes where it is.
    static void Stroke(UINT vk, wchar_t character = 0, bool alt = false, bool shift = false) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        state[VK_SHIFT] = shift ? 0x80 : 0;
        state[VK_MENU] = alt ? 0x80 : 0;
        ::SetKeyboardState(state);
        const auto target = [] { return ::GetFocus() ? ::GetFocus() : ::GetActiveWindow(); };
        const LPARAM context = alt ? LPARAM{1} << 29 : 0;
        MSG down{target(), static_cast<UINT>(alt ? WM_SYSKEYDOWN : WM_KEYDOWN), vk, 1 | context, 0, {}};
        Ui::ProcessMessage(down);
        if (character) {
            MSG typed{target(), static_cast<UINT>(alt ? WM_SYSCHAR : WM_CHAR), character, 1 | context, 0, {}};
            Ui::ProcessMessage(typed);
        }
        MSG up{target(), static_cast<UINT>(alt ? WM_SYSKEYUP : WM_KEYUP), vk, 1 | context | LPARAM{3} << 30, 0, {}};
        Ui::ProcessMessage(up);
        state[VK_SHIFT] = state[VK_MENU] = 0;
        ::SetKeyboardState(state);
    }
    // A key as the keyboard posts it to the program's own queue, to the window with the focus
    // (the active window when none has it): down, then up; the loop's translation types its
    // character. `extended` for a key of the extended keyboard (the keypad's Enter), `repeat`
    // for the repeats of a held key. Runs what was posted.
    static void PostKey(UINT vk, bool extended = false, bool repeat = false) {
        HWND target = ::GetFocus() ? ::GetFocus() : ::GetActiveWindow();
        const auto scan = static_cast<LPARAM>(::MapVirtualKeyW(vk, MAPVK_VK_TO_VSC));
        const LPARAM down = 1 | scan << 16 | (extended ? LPARAM{1} << 24 : 0) | (repeat ? LPARAM{1} << 30 : 0);
        ::PostMessageW(target, WM_KEYDOWN, vk, down);
        ::PostMessageW(target, WM_KEYUP, vk, down | LPARAM{3} << 30);
        PumpPending();
    }
    // A key press as the keyboard delivers it to the focused window, through the program's
    // loop step (window keys, the dialog manager, then the window), Ctrl held or not, and
    // Shift held for it or left as it is.
    static void Press(HWND focus, UINT vk, bool ctrl = false, bool shift = false) {
        BYTE state[256] = {};
        ::GetKeyboardState(state);
        const BYTE shiftBefore = state[VK_SHIFT];
        state[VK_CONTROL] = ctrl ? 0x80 : 0;
        if (shift) state[VK_SHIFT] = 0x80;
        ::SetKeyboardState(state);
        ::SetFocus(focus);
        MSG down{focus, WM_KEYDOWN, vk, 1, 0, {}};
        Ui::ProcessMessage(down);
        PumpPending();  // the WM_CHAR that translation posted
        state[VK_CONTROL] = 0;
        state[VK_SHIFT] = shiftBefore;
        ::SetKeyboardState(state);
    }

    // Waits for the kit's box with this title (Kit::Ask and the boxes built on it) and closes it
    // as the pointer does, on its button `index`; returns when the box is gone.
    static void AnswerBox(const std::wstring& title, int index) {
        ASSERT_TRUE(PumpUntil([&] { return ::FindWindowW(L"Vantorel.Window", title.c_str()) != nullptr; }));
        const HWND box = ::FindWindowW(L"Vantorel.Window", title.c_str());
        const Ui::Surface* content = Ui::Surface::FromHwnd(::GetWindow(box, GW_CHILD));
        ASSERT_NE(content, nullptr);
        auto* button = dynamic_cast<Ui::ControlNode*>(content->Find(L"ask.button" + std::to_wstring(index)));
        ASSERT_NE(button, nullptr);
        ClickWithPointer(button->Hwnd());
        ASSERT_TRUE(PumpUntil([&] { return !::IsWindow(box); }));
    }
    // A click as the pointer gives it: the control takes the focus, then acts.
    static void ClickWithPointer(HWND control) {
        ::SendMessageW(control, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(4, 4));
        ::SendMessageW(control, WM_LBUTTONUP, 0, MAKELPARAM(4, 4));
        PumpPending();
    }

private:
    std::unique_ptr<TempFolder> folder_;
};

// The kit with real windows on a private display: Open shows a tree in a top-level window
// that the test's end destroys.
class KitWindowFixture : public KitFixture {
protected:
    std::shared_ptr<Ui::Window> Open(Ui::NodePtr root, float w = 480, float h = 360, HWND owner = nullptr) {
        auto window = std::make_shared<Ui::Window>();
        Ui::Window::Options options;
        options.title = L"Kit test";
        options.width = w;
        options.height = h;
        options.owner = owner;
        window->Create(options);
        window->Content().SetRoot(std::move(root));
        window->Show();
        PumpPending();  // the layout the tree asked for, and the first paint
        windows_.push_back(window);
        return window;
    }
    void TearDown() override {
        for (auto& w : windows_) w->Destroy();
        windows_.clear();
        PumpFor(std::chrono::milliseconds(20));
        KitFixture::TearDown();
    }
    // The clipboard's text; empty while another window holds it open or without text.
    static std::wstring ClipboardText() {
        std::wstring text;
        if (!::OpenClipboard(nullptr)) return text;
        if (HANDLE data = ::GetClipboardData(CF_UNICODETEXT)) {
            if (const auto* chars = static_cast<const wchar_t*>(::GlobalLock(data))) {
                text = chars;
                ::GlobalUnlock(data);
            }
        }
        ::CloseClipboard();
        return text;
    }
    // A child window's rectangle in its parent's client pixels.
    static RECT ChildRect(HWND child) {
        RECT r{};
        ::GetWindowRect(child, &r);
        ::MapWindowPoints(nullptr, ::GetParent(child), reinterpret_cast<POINT*>(&r), 2);
        return r;
    }

private:
    std::vector<std::shared_ptr<Ui::Window>> windows_;
};

}  // namespace Vantorel::Fixture
