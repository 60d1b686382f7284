#pragma once
// What the keyboard-focus suites check and do, shared by the kit's windows and the main
// window's: where the focus is, and a button's job that disables the button while its box is
// up (as "Scan for leftovers" does with empty boxes).

#include <windows.h>

#include <gtest/gtest.h>

#include "ui/controls/ControlNode.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/BusyGuard.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Fixture {

// The focus is where a keyboard user can go on from: on a shown, enabled control.
inline ::testing::AssertionResult OnAUsableControl() {
    const HWND focus = ::GetFocus();
    if (!focus) return ::testing::AssertionFailure() << "nothing has the keyboard focus";
    if (!::IsWindowVisible(focus)) return ::testing::AssertionFailure() << "the focus is on a hidden window";
    if (!::IsWindowEnabled(focus)) return ::testing::AssertionFailure() << "the focus is on a disabled window";
    if (!(::GetWindowLongW(focus, GWL_STYLE) & WS_TABSTOP)) return ::testing::AssertionFailure() << "the focus is on no control";
    return ::testing::AssertionSuccess();
}

// A control's job that disables it (a busy guard) while a box owned by `owner` is up.
inline Ui::Task<> BoxWhileBusy(bool& busy, Ui::ControlNode* control, HWND owner, std::wstring title) {
    if (busy) co_return;
    Ui::BusyGuard guard(busy, control);
    (void)co_await Ui::Kit::Info(owner, std::move(title), L"Press OK.");
}

}  // namespace Vantorel::Fixture
