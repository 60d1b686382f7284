#include "ui/windows/FileDrop.h"

namespace Vantorel::Ui::FileDrop {
namespace {

// Not in the SDK headers: the message that carries a drop's data between processes.
constexpr UINT CopyGlobalData = 0x0049;

}  // namespace

void Accept(HWND window, bool accept) noexcept {
    if (!window) return;
    const DWORD action = accept ? MSGFLT_ALLOW : MSGFLT_RESET;
    for (UINT message : {static_cast<UINT>(WM_DROPFILES), static_cast<UINT>(WM_COPYDATA), CopyGlobalData})
        ::ChangeWindowMessageFilterEx(window, message, action, nullptr);
    ::DragAcceptFiles(window, accept ? TRUE : FALSE);
}

std::vector<std::wstring> Take(HDROP drop) {
    struct Finish {
        HDROP drop;
        ~Finish() { ::DragFinish(drop); }
    } finish{drop};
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

}  // namespace Vantorel::Ui::FileDrop
