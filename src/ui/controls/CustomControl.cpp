#include "ui/controls/CustomControl.h"

#include <oleacc.h>

#include <cmath>

#include "ui/controls/HoverTracking.h"
#include "ui/controls/MessageParams.h"
#include "ui/controls/PaintScope.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {
namespace {

constexpr const wchar_t* ClassName = L"Vantorel.Control";

void RegisterClassOnce() {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.style = CS_DBLCLKS;
        wc.lpfnWndProc = ::DefWindowProcW;  // the node's subclass does the work
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = ClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
}

}  // namespace

CustomControl::~CustomControl() = default;

HWND CustomControl::CreateHwnd(HWND parent, UINT id) {
    RegisterClassOnce();
    return MakeWindow(ClassName, accessibleName.c_str(), WS_CHILD | WS_TABSTOP | ExtraStyle(), parent, id);
}

void CustomControl::SetAccessibleName(std::wstring name) {
    if (name == accessibleName) return;
    accessibleName = std::move(name);
    if (!Hwnd()) return;
    ::SetWindowTextW(Hwnd(), accessibleName.c_str());
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_NAMECHANGE);
}

void CustomControl::MarkDirty() {
    dirty_ = true;
    Repaint();
}

void CustomControl::Repaint() {
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void CustomControl::Repaint(const RectF& area) {
    if (!Hwnd()) return;
    // One pixel more on each side: anti-aliased edges reach past a figure's rectangle.
    const float scale = Scale();
    RECT px{static_cast<LONG>(std::floor(area.x * scale)) - 1, static_cast<LONG>(std::floor(area.y * scale)) - 1,
            static_cast<LONG>(std::ceil(area.Right() * scale)) + 1, static_cast<LONG>(std::ceil(area.Bottom() * scale)) + 1};
    ::InvalidateRect(Hwnd(), &px, FALSE);
}

void CustomControl::PaintFocusCue(Painter& painter, const RectF& area) {
    painter.Round(area, 6, {}, painter.Colors().Resolve(Ink::K(Key::Text)), 1.5f);
}

long CustomControl::AccessibleRole() const { return ROLE_SYSTEM_CLIENT; }

std::weak_ptr<const AccessibleSource> CustomControl::Accessible() const {
    if (!accessible_) {
        // Its own name, never the window text: the standard object reads "&" as a mnemonic.
        auto described = std::make_shared<SelfDescribed>();
        described->name = [this] { return accessibleName; };
        described->role = [this] { return AccessibleRole(); };
        described->addedState = [this] { return AccessibleState(); };
        accessible_ = std::move(described);
    }
    return accessible_;
}

RectF CustomControl::Box() const {
    if (!Hwnd()) return {0, 0, Bounds().w, Bounds().h};
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    return {0, 0, static_cast<float>(rc.right) / Scale(), static_cast<float>(rc.bottom) / Scale()};
}

PointF CustomControl::ContextMenuAnchor() const {
    const RectF box = Box();
    return {box.w / 2, box.h / 2};
}

PointF CustomControl::ToControl(LPARAM lParam) const {
    return {static_cast<float>(XOf(lParam)) / Scale(), static_cast<float>(YOf(lParam)) / Scale()};
}

void CustomControl::Paint() {
    const PaintScope paint(Hwnd());
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    const RectF box = Box();
    const Palette& palette = AppTheme::Current();
    if (dirty_ || cacheSize_.cx != rc.right || cacheSize_.cy != rc.bottom) {
        if (!cache_.Fit(rc.right, rc.bottom)) return;
        PaintBehind(cache_.Dc());
        {
            GdiPainter painter(cache_.Dc(), palette, Scale());
            PaintCached(painter, box);
        }
        cacheSize_ = {rc.right, rc.bottom};
        dirty_ = false;
        ++cachedPaints_;
    }
    // The overlay goes on a copy: the cache stays clean for the next paint. Only the part
    // being painted is copied; the overlay drawn outside it never reaches the screen.
    static thread_local BackBuffer frame;
    if (!frame.Fit(rc.right, rc.bottom)) return;
    cache_.CopyTo(frame.Dc(), {paint.Area().left, paint.Area().top}, paint.Area());
    {
        GdiPainter painter(frame.Dc(), palette, Scale());
        PaintOverlay(painter, box);
        if (ShowFocusCue()) PaintFocusCue(painter, box);
    }
    frame.CopyTo(paint.Dc(), {paint.Area().left, paint.Area().top}, paint.Area());
}

LRESULT CustomControl::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_PAINT: Paint(); return 0;
        case WM_SIZE:
            // Growing invalidates only the new strip, but the picture depends on the size.
            MarkDirty();
            break;
        case WM_GETDLGCODE:
            // Enter acts on the control, not on a default button.
            return DLGC_WANTARROWS | DLGC_WANTCHARS | (KeyAsked(lParam) == VK_RETURN ? DLGC_WANTMESSAGE : 0);
        case WM_SETFOCUS:
        case WM_KILLFOCUS:
            if (message == WM_SETFOCUS) {
                if (ControlHost* host = HostWindow()) host->ScrollIntoView(*this);
            }
            OnFocusChanged(message == WM_SETFOCUS);
            Repaint();
            return 0;
        case WM_MOUSEMOVE:
            HoverTracking::FollowPointer(Hwnd());
            OnPointerMove(ToControl(lParam));
            return 0;
        case WM_MOUSELEAVE:
            OnPointerLeave();
            return 0;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
        case WM_MBUTTONDOWN: {
            pressFocus_ = true;
            ::SetFocus(Hwnd());
            pressFocus_ = false;
            const PointerButton button = message == WM_LBUTTONDOWN || message == WM_LBUTTONDBLCLK   ? PointerButton::Left
                                         : message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK ? PointerButton::Right
                                                                                                    : PointerButton::Middle;
            const bool second = message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK;
            if (button == PointerButton::Left) ::SetCapture(Hwnd());
            OnPointerDown(ToControl(lParam), button, second ? 2 : 1);  // may replace the tree: nothing after it
            return 0;
        }
        case WM_LBUTTONUP:
        case WM_RBUTTONUP:
        case WM_MBUTTONUP:
            if (message == WM_LBUTTONUP && ::GetCapture() == Hwnd()) {
                ::ReleaseCapture();
                HoverTracking::FollowPointer(Hwnd());
            }
            OnPointerUp(ToControl(lParam), message == WM_LBUTTONUP   ? PointerButton::Left
                                           : message == WM_RBUTTONUP ? PointerButton::Right
                                                                     : PointerButton::Middle);
            // The system turns a right button's release into WM_CONTEXTMENU.
            if (message == WM_RBUTTONUP && onContextMenu) break;
            return 0;
        case WM_CONTEXTMENU:
            if (onContextMenu) {
                POINT screen = PointOf(lParam);
                if (screen.x == -1 && screen.y == -1) {  // the menu key or Shift+F10
                    const PointF at = ContextMenuAnchor();
                    screen = {static_cast<LONG>(std::lround(at.x * Scale())), static_cast<LONG>(std::lround(at.y * Scale()))};
                    ::ClientToScreen(Hwnd(), &screen);
                }
                auto handler = onContextMenu;  // the menu's loop may replace this control
                handler(screen);
                return 0;
            }
            break;
        case WM_KEYDOWN:
            if (OnKey(static_cast<UINT>(wParam), KeyDown(VK_CONTROL), KeyDown(VK_SHIFT))) return 0;
            break;
        case WM_CHAR:
            if (wParam == L'\r' || wParam == L' ') return 0;  // acted on at key down
            break;
        default: break;
    }
    return DefProc(message, wParam, lParam);
}

}  // namespace Vantorel::Ui
