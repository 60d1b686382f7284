#pragma once
// Files dropped from Explorer (Window::AcceptDroppedFiles uses these). The program runs
// elevated, and Windows keeps the drag messages of a normal-integrity Explorer away from an
// elevated window (UIPI); OLE drag and drop does not cross integrity levels at all. So the
// classic WM_DROPFILES, let through with ChangeWindowMessageFilterEx (with WM_COPYDATA and
// WM_COPYGLOBALDATA, which carry the drop on its way).

#include <windows.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace Vantorel::Ui::FileDrop {

// Lets drops reach the window (or stops them).
void Accept(HWND window, bool accept) noexcept;
// The full paths a WM_DROPFILES carries, in its order; finishes the drop.
[[nodiscard]] std::vector<std::wstring> Take(HDROP drop);

}  // namespace Vantorel::Ui::FileDrop
