#pragma once
// One rule for the keyboard focus in every window: it never rests on, and is never given back
// to, a control that is hidden, disabled or being destroyed. Left to the system, a control
// disabled with the focus leaves nothing focused (Tab does nothing until a click), and one
// hidden with it keeps it: the dialog manager's search for a typed letter's mnemonic then walks
// only visible windows, never finds its way back to where it started, and the window hangs.
//
// The layers that hide, disable and destroy control windows (ControlNode, Surface, Window)
// call Leave before, or at once after, the change; Window restores a saved focus only where
// CanHold. Where the focus goes instead: the control the caller prefers (a job's Stop button),
// else the first usable control of the page around the one that leaves (a deck's page or tab,
// marked with MarkPage), else of the next page out, else of the top-level window. A control
// that was disabled gets the focus back when it is enabled again (Return), as long as the
// focus is still where it was sent: the user did not take it elsewhere meanwhile.
//
// UI thread only.

#include <windows.h>

namespace Vantorel::Ui::KeyboardFocus {

// The window exists, it and every window around it are shown, and it and every window around
// it are enabled — its top-level window aside, which a modal box disables for a while.
[[nodiscard]] bool CanHold(HWND window);
// The focus is on the window or on a window inside it.
[[nodiscard]] bool IsWithin(HWND window);
// The first control in tab order inside `scope` that can hold the focus; `excluding` and the
// windows inside it left out. Null when there is none.
[[nodiscard]] HWND FirstUsable(HWND scope, HWND excluding = nullptr);
// Where the focus goes instead of `window`: `preferred` when it can hold the focus (or the
// first usable control inside it, for a page), else the first usable control of the nearest
// shown page around `window` that has one, else of its top-level window. Null: none at all.
[[nodiscard]] HWND Substitute(HWND window, HWND preferred = nullptr);

// A deck's page or a tab: focus leaving a control goes to the first usable control here.
void MarkPage(HWND window);

enum class Leaving : unsigned char { Disabled, Hidden, Destroyed };
// Moves the focus off `window` when it is on it or inside it (for a hidden window: also when
// the system moved it to a window around it). A disabled window gets it back through Return.
void Leave(HWND window, Leaving why, HWND preferred = nullptr) noexcept;
// After `window` was enabled again: the focus comes back to it when it is still where Leave
// sent it.
void Return(HWND window) noexcept;
// The window is being destroyed: nothing comes back to it.
void Forget(HWND window) noexcept;

}  // namespace Vantorel::Ui::KeyboardFocus
