#pragma once
// The program's top-level window until the main window with its sidebar and pages exists:
// the same title and size, closing it ends the program.

namespace Vantorel::MainWindowPlaceholder {

void Open();

}  // namespace Vantorel::MainWindowPlaceholder
