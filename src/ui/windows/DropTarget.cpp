#include "ui/windows/DropTarget.h"

#include <commctrl.h>
#include <shellapi.h>

#include <stdexcept>

#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {
namespace {

constexpr UINT_PTR SubclassId = 0x56544400;
// Not in the SDK headers: the message that carries a drop's data between processes.
constexpr UINT CopyGlobalData = 0x0049;

}  // namespace

DropTarget::DropTarget(HWND window, Handler onDrop) : window_(window), onDrop_(std::move(onDrop)) {
    if (!window_ || !::SetWindowSubclass(window_, &DropTarget::SubclassProc, SubclassId, reinterpret_cast<DWORD_PTR>(this)))
        throw std::runtime_error("The window cannot take dropped files.");
    for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), CopyGlobalData})
        ::ChangeWindowMessageFilterEx(window_, message, MSGFLT_ALLOW, nullptr);
    ::DragAcceptFiles(window_, TRUE);
}

DropTarget::~DropTarget() {
    if (!::IsWindow(window_)) return;
    ::DragAcceptFiles(window_, FALSE);
    ::RemoveWindowSubclass(window_, &DropTarget::SubclassProc, SubclassId);
}

std::vector<std::wstring> DropTarget::Paths(HDROP drop) {
    std::vector<std::wstring> paths;
    const UINT count = ::DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0);
    for (UINT i = 0; i < count; ++i) {
        const UINT length = ::DragQueryFileW(drop, i, nullptr, 0);
        std::wstring path(length + 1, L'\0');
        ::DragQueryFileW(drop, i, path.data(), length + 1);
        path.resize(length);
        if (!path.empty()) paths.push_back(std::move(path));
    }
    return paths;
}

LRESULT CALLBACK DropTarget::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                          DWORD_PTR data) {
    if (message != WM_DROPFILES) return ::DefSubclassProc(window, message, wParam, lParam);
    auto* self = reinterpret_cast<DropTarget*>(data);
    auto drop = reinterpret_cast<HDROP>(wParam);
    GuardedCall([&] {
        std::vector<std::wstring> paths = Paths(drop);
        ::DragFinish(drop);  // before the handler: it may open a dialog or destroy the target
        drop = nullptr;
        if (auto handler = self->onDrop_; handler && !paths.empty()) handler(std::move(paths));
    });
    if (drop) ::DragFinish(drop);
    return 0;
}

}  // namespace Vantorel::Ui
