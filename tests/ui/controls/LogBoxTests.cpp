// Log boxes on a real display: a burst of lines is one update of the window, the line cap
// drops the oldest, the user's place is kept unless it was the end, and a box that has no
// window yet touches no other window.
#include <gtest/gtest.h>

#include "ui/controls/LogBoxNode.h"
#include "ui/kit/KitFixture.h"

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;

class ControlLogBox : public Fixture::KitWindowFixture {
protected:
    static long FirstVisible(HWND w) { return static_cast<long>(::SendMessageW(w, EM_GETFIRSTVISIBLELINE, 0, 0)); }
    static long Lines(HWND w) { return static_cast<long>(::SendMessageW(w, EM_GETLINECOUNT, 0, 0)); }
    static std::wstring TextOf(HWND w) {
        std::wstring text(static_cast<size_t>(::GetWindowTextLengthW(w)) + 1, L'\0');
        text.resize(static_cast<size_t>(::GetWindowTextW(w, text.data(), static_cast<int>(text.size()))));
        return text;
    }
};

TEST_F(ControlLogBox, ABurstIsOneUpdateTheCapDropsTheOldestAndTheUsersPlaceIsKept) {
    auto log = std::make_unique<LogBoxNode>(TextStyle{12, 400, true}, false, true, 200);
    LogBoxNode* l = log.get();
    l->height = 160;
    Open(Kit::V(0, std::move(log)), 500, 200);
    HWND w = l->Hwnd();
    ASSERT_NE(w, nullptr);

    const auto before = Dispatcher::Stats().Posted;
    for (int i = 1; i <= 150; ++i) l->AppendLine(L"line " + std::to_wstring(i));
    EXPECT_EQ(Dispatcher::Stats().Posted, before + 1) << "one update for the burst";
    EXPECT_EQ(Lines(w), 1) << "not shown before the queue turns";
    PumpPending();
    EXPECT_EQ(Lines(w), 150);
    EXPECT_GT(FirstVisible(w), 100) << "a box at its end follows the new lines";

    // The user scrolls up to line 40 and reads; more lines come, 30 of them past the cap.
    ::SendMessageW(w, EM_LINESCROLL, 0, 40 - FirstVisible(w));
    ASSERT_EQ(FirstVisible(w), 40);
    ::SendMessageW(w, EM_SETSEL, 40 * 9, 40 * 9 + 4);  // somewhere in "line 41"
    for (int i = 151; i <= 230; ++i) l->AppendLine(L"line " + std::to_wstring(i));
    PumpPending();
    EXPECT_EQ(l->LineCount(), 200u);
    EXPECT_EQ(Lines(w), 200);
    EXPECT_EQ(TextOf(w), l->Text());
    EXPECT_EQ(TextOf(w).substr(0, 8), L"line 31\r");
    EXPECT_EQ(FirstVisible(w), 10) << "the same line stays in view, 30 lines dropped above it";
    DWORD selStart = 0, selEnd = 0;
    ::SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));
    EXPECT_EQ(selEnd - selStart, 4u);

    // Back at the end: followed again.
    ::SendMessageW(w, WM_VSCROLL, SB_BOTTOM, 0);
    l->AppendLine(L"last");
    PumpPending();
    EXPECT_GT(FirstVisible(w), 180);
    EXPECT_EQ(TextOf(w).substr(TextOf(w).size() - 4), L"last");
}

// Counts paint-related messages of a plain window.
int eraseCount = 0;
LRESULT CALLBACK CountingProc(HWND w, UINT m, WPARAM wp, LPARAM lp) {
    if (m == WM_ERASEBKGND || m == WM_NCPAINT || m == WM_PAINT) ++eraseCount;
    return ::DefWindowProcW(w, m, wp, lp);
}

TEST_F(ControlLogBox, ABoxWithoutAWindowTouchesNoOtherWindow) {
    WNDCLASSW wc{};
    wc.lpfnWndProc = CountingProc;
    wc.hInstance = ::GetModuleHandleW(nullptr);
    wc.lpszClassName = L"Vantorel.Tests.Bystander";
    ::RegisterClassW(&wc);
    Core::UniqueWindow bystander(::CreateWindowExW(0, wc.lpszClassName, L"Bystander", WS_OVERLAPPEDWINDOW | WS_VISIBLE,
                                                   0, 0, 300, 200, nullptr, nullptr, wc.hInstance, nullptr));
    ASSERT_TRUE(bystander);
    ::UpdateWindow(bystander.get());
    PumpPending();
    ::ValidateRect(bystander.get(), nullptr);  // whatever of its own first showing is still due
    eraseCount = 0;
    LogBoxNode box;
    box.AppendLine(L"no window yet");
    box.OnScaleChanged();
    box.OnThemeChanged();
    EXPECT_FALSE(::GetUpdateRect(bystander.get(), nullptr, FALSE)) << "nothing made it paint again";
    PumpPending();
    EXPECT_EQ(eraseCount, 0);
    EXPECT_EQ(box.Text(), L"no window yet");
}

}  // namespace
}  // namespace Vantorel::Ui
