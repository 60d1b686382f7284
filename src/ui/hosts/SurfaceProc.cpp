// The surface's window procedure: every message goes to the part that handles it, inside
// GuardedCall so that no C++ exception unwinds through user32.
#include "ui/hosts/Surface.h"
#include "ui/hosts/SurfaceClass.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {

LRESULT CALLBACK Surface::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* self = static_cast<Surface*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        self->hwnd_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    }
    auto* self = reinterpret_cast<Surface*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        self->hwnd_ = nullptr;
        self->realized_ = false;
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return GuardedCall([&] { return self->Handle(message, wParam, lParam); }, LRESULT{0});
}

LRESULT Surface::Handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(); return 0;
        case WM_SIZE:
            if (inLayout_) sizeChangedInLayout_ = true;
            else Layout();
            return 0;
        case SurfaceLayoutMessage:
            LayoutChanges();
            return 0;
        case SurfaceAnnounceMessage:
            Announce();
            return 0;
        case WM_TIMER:
            if (wParam != SurfaceAnimationTimer) break;
            OnAnimationTick();
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
                ::SetCursor(::LoadCursorW(nullptr, hover_ ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_VSCROLL:
            if (OnVScroll(wParam)) return 0;
            break;
        case WM_GETOBJECT:
            if (auto answer = AnswerAccessible(hwnd_, wParam, lParam, Accessible())) return *answer;
            break;
        default: {
            if (OnPointer(message, wParam, lParam)) return 0;
            LRESULT result = 0;
            if (RouteToControl(message, wParam, lParam, result)) return result;
            break;
        }
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace Vantorel::Ui
