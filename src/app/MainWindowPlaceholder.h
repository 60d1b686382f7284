#pragma once
// The program's top-level window until the main window with its sidebar and pages exists:
// the same title and size, closing it ends the program.

#include <windows.h>

namespace Vantorel::MainWindowPlaceholder {

// Shows the window; returns it (the owner of the error box).
HWND Open();

}  // namespace Vantorel::MainWindowPlaceholder
