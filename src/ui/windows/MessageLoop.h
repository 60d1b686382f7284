#pragma once
// The UI thread's message loop, step by step: the window keys first (KeyRouter), then the
// dialog manager of the message's top-level window (Tab and Shift+Tab across nested
// surfaces, Esc → IDCANCEL, Enter → the default button), then translation and dispatch.
// The program's loop and the tests' pump run the same step.

#include <windows.h>

namespace Vantorel::Ui {

// Handles one message taken from the queue.
void ProcessMessage(MSG& message);
// Runs until WM_QUIT; returns its exit code.
int RunMessageLoop();

}  // namespace Vantorel::Ui
