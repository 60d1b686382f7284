#pragma once
// Hover ends when the pointer leaves a window, whatever opened or closed meanwhile. Windows
// tells that leave (WM_MOUSELEAVE) only to the one window of the thread it tracks, and only
// once it agreed to track it: a move handled late (the thread was held, as by a message box
// closing under Wine) reaches a window the pointer has already left, and Wine then tracks
// nothing and posts no leave; another window's request or a capture ends a tracking without
// one. So each move asks again, and a window that is not tracked after asking gets its leave
// at once.

#include <windows.h>

namespace Vantorel::Ui::HoverTracking {

// For every WM_MOUSEMOVE (and the end of a capture) of a window that shows hover: a
// WM_MOUSELEAVE follows when the pointer leaves it, or at once when it is not over it.
void FollowPointer(HWND hwnd);

}  // namespace Vantorel::Ui::HoverTracking
