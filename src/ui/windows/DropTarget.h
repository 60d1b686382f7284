#pragma once
// Files dropped from Explorer onto a window (the Stubborn files list takes them). The
// program runs elevated, and Windows keeps the drag messages of a normal-integrity
// Explorer away from an elevated window (UIPI); OLE drag and drop does not cross integrity
// levels at all. So the classic WM_DROPFILES, let through with ChangeWindowMessageFilterEx
// (with WM_COPYDATA and WM_COPYGLOBALDATA, which carry the drop on its way).
//
//   drop_ = std::make_unique<DropTarget>(list_->Hwnd(), [this](std::vector<std::wstring> paths) {
//       AddPaths(paths);
//   });
//
// UI thread only; the window must outlive the target (or be destroyed first: the target
// then does nothing).

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <string>
#include <vector>

namespace Vantorel::Ui {

class DropTarget {
public:
    using Handler = std::function<void(std::vector<std::wstring> paths)>;

    DropTarget(HWND window, Handler onDrop);
    ~DropTarget();
    DropTarget(const DropTarget&) = delete;
    DropTarget& operator=(const DropTarget&) = delete;

    // The full paths a drop carries, in its order.
    [[nodiscard]] static std::vector<std::wstring> Paths(HDROP drop);

private:
    static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR id,
                                         DWORD_PTR data);
    HWND window_;
    Handler onDrop_;
};

}  // namespace Vantorel::Ui
