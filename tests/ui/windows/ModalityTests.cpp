// Modal windows on a real display: the owner stays disabled while any of its dialogs is
// open, a dialog that fails while it is built leaves nothing behind, and a window can be
// awaited with a stop token that fires when it closes, Esc going through its close veto.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <thread>

#include "ui/hosts/Surface.h"
#include "ui/kit/KitFixture.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;

class WindowModality : public Fixture::KitWindowFixture {
protected:
    static std::vector<HWND> Dialogs(const wchar_t* title) {
        std::vector<HWND> found;
        for (HWND w = ::FindWindowExW(nullptr, nullptr, L"Vantorel.Window", title); w;
             w = ::FindWindowExW(nullptr, w, L"Vantorel.Window", title))
            found.push_back(w);
        return found;
    }
};

TEST_F(WindowModality, TwoDialogsOnOneOwnerKeepItDisabledUntilBothHaveClosed) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    auto first = Kit::Info(owner->Hwnd(), L"First", L"One");
    auto second = Kit::Info(owner->Hwnd(), L"Second", L"Two");
    ASSERT_EQ(Dialogs(L"First").size(), 1u);
    ASSERT_EQ(Dialogs(L"Second").size(), 1u);
    EXPECT_EQ(ModalScope::Holding(owner->Hwnd()), 2);
    ::SendMessageW(Dialogs(L"First")[0], WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpUntil(first), -1);
    EXPECT_FALSE(::IsWindowEnabled(owner->Hwnd())) << "the second dialog is still open";
    ::SendMessageW(Dialogs(L"Second")[0], WM_CLOSE, 0, 0);
    EXPECT_EQ(PumpUntil(second), -1);
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));
    EXPECT_EQ(ModalScope::Holding(owner->Hwnd()), 0);
}

// Vetoes the creation of every push button on this thread: the dialog's content cannot be built.
HHOOK buttonVeto = nullptr;
LRESULT CALLBACK VetoButtons(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
        wchar_t cls[32] = {};
        ::GetClassNameW(reinterpret_cast<HWND>(wParam), cls, 32);
        if (_wcsicmp(cls, WC_BUTTONW) == 0) return 1;
    }
    return ::CallNextHookEx(buttonVeto, code, wParam, lParam);
}

TEST_F(WindowModality, ADialogThatFailsWhileBuiltIsDestroyedAndItsOwnerEnabled) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    buttonVeto = ::SetWindowsHookExW(WH_CBT, VetoButtons, nullptr, ::GetCurrentThreadId());
    ASSERT_NE(buttonVeto, nullptr);
    auto asked = Kit::Ask(owner->Hwnd(), L"Broken", L"Never shown", Kit::Buttons(L"OK"), Kit::InfoIcon, std::nullopt, 0, -1);
    ::UnhookWindowsHookEx(buttonVeto);
    ASSERT_TRUE(PumpUntil([&] { return asked.Done(); }));
    EXPECT_THROW(asked.Get(), std::runtime_error);
    PumpPending();
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));
    EXPECT_TRUE(Dialogs(L"Broken").empty());
    EXPECT_EQ(ModalScope::Holding(owner->Hwnd()), 0);
}

Task<> WorkUntilClosed(std::shared_ptr<Window> window, std::atomic<bool>& workerStopped, bool& sawClose) {
    const std::stop_token token = window->StopToken();
    co_await Worker([&] {
        while (!token.stop_requested()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
        workerStopped = true;
    });
    co_await window->WaitClosed();
    sawClose = true;
}

TEST_F(WindowModality, AnAwaitedWindowStopsItsWorkWhenClosedAndEscGoesThroughTheVeto) {
    auto owner = Open(Kit::V(0, Kit::Text(L"Owner", 13, 400, Key::Text, false)));
    auto button = Kit::Btn(L"Busy", L"", BtnClass::Default, nullptr, 30);
    ButtonNode* b = button.get();
    auto wizard = std::make_shared<Window>();
    Window::Options options;
    options.title = L"Wizard";
    options.owner = owner->Hwnd();
    options.modal = true;
    options.escapeCloses = true;
    wizard->Create(options);
    wizard->Content().SetRoot(Kit::V(0, std::move(button)));
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd())) << "not modal before it is shown";
    bool busy = true;
    wizard->canClose = [&] { return !busy; };
    wizard->Show();
    EXPECT_FALSE(::IsWindowEnabled(owner->Hwnd()));

    std::atomic<bool> workerStopped{false};
    bool sawClose = false;
    Task<> work = WorkUntilClosed(wizard, workerStopped, sawClose);

    // Esc while busy: refused like the close box.
    MSG esc{b->Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
    EXPECT_TRUE(::IsDialogMessageW(wizard->Hwnd(), &esc));
    PumpPending();
    EXPECT_TRUE(wizard->IsOpen());
    EXPECT_FALSE(wizard->StopToken().stop_requested());
    ::SendMessageW(wizard->Hwnd(), WM_CLOSE, 0, 0);
    EXPECT_TRUE(wizard->IsOpen());

    busy = false;
    EXPECT_TRUE(::IsDialogMessageW(wizard->Hwnd(), &esc));
    EXPECT_FALSE(wizard->IsOpen());
    EXPECT_TRUE(wizard->StopToken().stop_requested());
    ASSERT_TRUE(PumpUntil([&] { return work.Done(); }));
    work.Get();
    EXPECT_TRUE(workerStopped);
    EXPECT_TRUE(sawClose);
    EXPECT_TRUE(::IsWindowEnabled(owner->Hwnd()));
    // Awaiting a window that has closed finishes at once.
    Task<> late = wizard->WaitClosed();
    EXPECT_TRUE(late.Done());
    // A main window is not a dialog: Esc leaves it open.
    MSG ownerEsc{owner->Content().Hwnd(), WM_KEYDOWN, VK_ESCAPE, 0x00010001, 0, {}};
    ::IsDialogMessageW(owner->Hwnd(), &ownerEsc);
    EXPECT_TRUE(owner->IsOpen());
}

}  // namespace
}  // namespace Vantorel::Ui
