#pragma once
// Keys that belong to a whole window rather than to the control with the focus: F5 (reload),
// F11 (full screen), Esc, Backspace, Delete and Enter (the page on screen acts on its
// selection). The message loop offers each key press to
// the handlers of the message's top-level window before the dialog manager sees it
// (MessageLoop.h).
//
// Enter (the keypad's too) that no handler took follows one rule in every window, whatever
// gave the focus (Tab, a click, the program): it presses the focused push button, ticks or
// unticks the focused check box as Space does, and elsewhere presses the window's default
// button (Window::defaultButton: a message box's default answer). A text box and a control
// that asks for Enter itself keep it as they always did. A held Enter acts once.
//
// A key is offered only when
// - the top-level window is enabled (a modal window above it holds it: its keys are the
//   modal window's), and
// - for Esc, Backspace, Delete and Enter, the focused control does not want the key itself:
//   an edit box keeps Backspace and Delete, a button or check box keeps Enter, and any
//   control that asks for a key through WM_GETDLGCODE keeps it (a list that acts on Delete
//   or Enter, an EditNode that asked for Esc). Wanting typed characters (a chart) is not
//   asking for Backspace or Delete.
//
//   auto sub = KeyRouter::Register(main->Hwnd(), [this](const KeyPress& key) {
//       if (key.vk != VK_F5) return false;
//       Fire(AppState::ReloadAsync());
//       return true;
//   });
//
// UI thread only.

#include <windows.h>

#include <functional>

#include "core/support/Event.h"

namespace Vantorel::Ui {

struct KeyPress {
    UINT vk = 0;
    bool ctrl = false, shift = false, alt = false;
};

class KeyRouter {
public:
    using Handler = std::function<bool(const KeyPress& key)>;

    // A handler for the window keys pressed anywhere in `topLevel`; the newest handler is
    // asked first, and the first that returns true takes the key.
    [[nodiscard]] static Core::Subscription Register(HWND topLevel, Handler handler);
    // The loop's pre-filter: true when a handler took the key (the message is then done).
    static bool PreTranslate(const MSG& message);
    [[nodiscard]] static bool IsWindowKey(UINT vk) noexcept;
};

}  // namespace Vantorel::Ui
