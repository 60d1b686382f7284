#include "ui/controls/ControlNode.h"

#include "ui/controls/HoverTracking.h"

#include <commctrl.h>

#include <algorithm>
#include <unordered_map>
#include <stdexcept>

#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/PopupMenu.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/BackBuffer.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/layout/Visuals.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {
namespace {

// Which node a control window belongs to, and the procedure its class gave it; UI thread
// only. Not SetWindowSubclass and window properties: under Wine each of those is a round trip
// to the wine server, about a tenth of a millisecond for every message a control gets.
struct Hooked {
    ControlNode* node;  // null once the node let go while another hook sits above ours
    WNDPROC original;
};

std::unordered_map<HWND, Hooked>& Hooks() {
    static auto& hooks = *new std::unordered_map<HWND, Hooked>;  // never destroyed: windows die after statics
    return hooks;
}

bool IsMouseMessage(UINT message) {
    switch (message) {
        case WM_MOUSEMOVE:
        case WM_LBUTTONDOWN:
        case WM_LBUTTONUP:
        case WM_RBUTTONDOWN:
        case WM_RBUTTONUP:
        case WM_MBUTTONDOWN:
        case WM_MBUTTONUP: return true;
        default: return false;
    }
}

}  // namespace

ControlNode::~ControlNode() { Unrealize(); }

ControlNode* ControlNode::FromHwnd(HWND window) {
    auto& hooks = Hooks();
    auto it = window ? hooks.find(window) : hooks.end();
    return it == hooks.end() ? nullptr : it->second.node;
}

void ControlNode::Realize(NodeHost& nodeHost) {
    if (hwnd_) return;
    auto* host = dynamic_cast<ControlHost*>(&nodeHost);
    if (!host) throw std::logic_error("A control node can only be shown in a window that hosts controls.");
    hostWindow_ = host;
    id_ = host->Register(*this);
    initialShown_ = IsEffectivelyVisible() && !Bounds().Empty();
    initial_ = initialShown_ ? host->ToClient(WindowRect()) : RECT{0, 0, 0, 0};
    HWND window = CreateHwnd(host->Hwnd(), id_);
    if (!window) {
        host->Unregister(*this);
        hostWindow_ = nullptr;
        throw std::runtime_error("A control window could not be created.");
    }
    hwnd_ = window;
    original_ = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&ControlNode::HookProc)));
    Hooks()[window] = Hooked{this, original_};
    if (!enabled_) ::EnableWindow(window, FALSE);
    placed = initialShown_ ? initial_ : RECT{0, 0, -1, -1};
    shown = initialShown_;
    OnScaleChanged();
}

HWND ControlNode::MakeWindow(const wchar_t* windowClass, const wchar_t* text, DWORD style, HWND parent, UINT id,
                             DWORD exStyle) {
    return ::CreateWindowExW(exStyle, windowClass, text, style | (initialShown_ ? WS_VISIBLE : 0u), initial_.left,
                             initial_.top, initial_.right - initial_.left, initial_.bottom - initial_.top, parent,
                             reinterpret_cast<HMENU>(static_cast<UINT_PTR>(id)), ::GetModuleHandleW(nullptr), nullptr);
}

void ControlNode::Unrealize() noexcept {
    if (HWND window = hwnd_) {
        KeyboardFocus::Leave(window, KeyboardFocus::Leaving::Destroyed);
        KeyboardFocus::Forget(window);
        Detach();
        ::DestroyWindow(window);
    }
    if (hostWindow_) hostWindow_->Unregister(*this);
    hostWindow_ = nullptr;
}

void ControlNode::Detach() noexcept {
    if (!hwnd_) return;
    auto& hooks = Hooks();
    if (auto it = hooks.find(hwnd_); it != hooks.end()) {
        if (::GetWindowLongPtrW(hwnd_, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&ControlNode::HookProc)) {
            ::SetWindowLongPtrW(hwnd_, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(it->second.original));
            hooks.erase(it);
        } else {
            it->second.node = nullptr;  // a hook above ours still calls us: pass everything on
        }
    }
    hwnd_ = nullptr;
}

LRESULT CALLBACK ControlNode::HookProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto& hooks = Hooks();
    auto it = hooks.find(window);
    if (it == hooks.end()) return ::DefWindowProcW(window, message, wParam, lParam);
    const WNDPROC original = it->second.original;
    ControlNode* self = it->second.node;
    if (message == WM_NCDESTROY) {
        if (self) self->Detach();
        else hooks.erase(it);
        return ::CallWindowProcW(original, window, message, wParam, lParam);
    }
    if (!self) return ::CallWindowProcW(original, window, message, wParam, lParam);
    // A window without a frame or scroll bars has nothing to paint outside its client area,
    // and Wine's default non-client painting costs most of a millisecond per window.
    if (message == WM_NCPAINT && !self->HasFrame()) return 0;
    // A context menu opened on a control (a list's) sends its owner-drawn items here.
    if (message == WM_MEASUREITEM && reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)->CtlType == ODT_MENU)
        return GuardedCall([&] { return PopupMenu::Measure(*reinterpret_cast<MEASUREITEMSTRUCT*>(lParam)); }, false) ? TRUE : FALSE;
    if (message == WM_DRAWITEM && reinterpret_cast<DRAWITEMSTRUCT*>(lParam)->CtlType == ODT_MENU)
        return GuardedCall([&] { return PopupMenu::Draw(*reinterpret_cast<DRAWITEMSTRUCT*>(lParam)); }, false) ? TRUE : FALSE;
    return GuardedCall(
        [&] {
            if (message == WM_GETOBJECT) {
                if (auto answer = AnswerAccessible(window, wParam, lParam, self->Accessible())) return *answer;
            }
            // Tooltips learn of the pointer from here rather than by subclassing the window.
            if (IsMouseMessage(message) && !self->tooltip.empty() && self->hostWindow_)
                self->hostWindow_->RelayToTooltips(window, message, wParam, lParam);
            self->NoteKeyboard(message);
            return self->WndProc(message, wParam, lParam);
        },
        LRESULT{0});
}

void ControlNode::NoteKeyboard(UINT message) {
    auto down = [](int vk) { return (::GetKeyState(vk) & 0x8000) != 0; };
    switch (message) {
        case WM_SETFOCUS:
            keyboardFocus_ = down(VK_TAB) || down(VK_LEFT) || down(VK_RIGHT) || down(VK_UP) || down(VK_DOWN);
            break;
        case WM_KILLFOCUS: keyboardFocus_ = false; break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (!keyboardFocus_) {
                keyboardFocus_ = true;
                ::InvalidateRect(hwnd_, nullptr, FALSE);
                Invalidate();
            }
            break;
        default: break;
    }
}

bool ControlNode::ShowFocusCue() const {
    return hwnd_ && keyboardFocus_ && ::GetFocus() == hwnd_ &&
           (::SendMessageW(hwnd_, WM_QUERYUISTATE, 0, 0) & UISF_HIDEFOCUS) == 0;
}

LRESULT ControlNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) { return DefProc(message, wParam, lParam); }

std::weak_ptr<const AccessibleSource> ControlNode::Accessible() const {
    if (!named_) {
        auto described = std::make_shared<SelfDescribed>();
        described->name = [this] { return accessibleName; };
        named_ = std::move(described);
    }
    return named_;
}

bool ControlNode::HasFrame() const {
    const LONG_PTR style = ::GetWindowLongPtrW(hwnd_, GWL_STYLE), ex = ::GetWindowLongPtrW(hwnd_, GWL_EXSTYLE);
    return (style & (WS_BORDER | WS_DLGFRAME | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL)) != 0 ||
           (ex & (WS_EX_CLIENTEDGE | WS_EX_STATICEDGE | WS_EX_WINDOWEDGE | WS_EX_DLGMODALFRAME)) != 0;
}

LRESULT ControlNode::DefProc(UINT message, WPARAM wParam, LPARAM lParam) {
    return ::CallWindowProcW(original_, hwnd_, message, wParam, lParam);
}

float ControlNode::Scale() const { return hostWindow_ ? hostWindow_->Scale() : 1.0f; }

void ControlNode::SetEnabled(bool enabled, ControlNode* focusInstead) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (hwnd_) {
        if (!enabled && KeyboardFocus::IsWithin(hwnd_))
            KeyboardFocus::Leave(hwnd_, KeyboardFocus::Leaving::Disabled,
                                 focusInstead && focusInstead != this ? focusInstead->ReadyForFocus() : nullptr);
        ::EnableWindow(hwnd_, enabled ? TRUE : FALSE);
        if (enabled) KeyboardFocus::Return(hwnd_);
    }
    Invalidate();
}

HWND ControlNode::ReadyForFocus() {
    if (!hwnd_ || !enabled_ || !IsEffectivelyVisible()) return nullptr;
    if (!::IsWindowVisible(hwnd_) && hostWindow_) hostWindow_->PlaceNow();
    return hwnd_;
}

void ControlNode::Focus() {
    // Only a control the user can reach takes the focus: a screen reader would announce one
    // that is hidden, disabled, or in a window not shown yet (which the focus would activate).
    if (const HWND window = ReadyForFocus(); window && KeyboardFocus::CanHold(window)) ::SetFocus(window);
}

bool ControlNode::HasFocus() const { return hwnd_ && ::GetFocus() == hwnd_; }

void ControlNode::OnScaleChanged() {
    if (!hwnd_) return;
    ::SendMessageW(hwnd_, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts::Control(Scale())), FALSE);
    ::InvalidateRect(hwnd_, nullptr, FALSE);
}

void ControlNode::OnThemeChanged() {
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, TRUE);
}

void ControlNode::TrackHover(UINT message) {
    if (message == WM_MOUSEMOVE) {
        HoverTracking::FollowPointer(hwnd_);
        if (!hover) {
            hover = true;
            ::InvalidateRect(hwnd_, nullptr, FALSE);
            Invalidate();
        }
    } else if (message == WM_MOUSELEAVE) {
        if (hover) {
            hover = false;
            ::InvalidateRect(hwnd_, nullptr, FALSE);
            Invalidate();
        }
    }
}

bool ControlNode::SolidBackdrop(Rgba& colour) const {
    // The nearest filled box behind the window: when it is opaque and the window lies clear
    // of its rounded corners and border, what shows behind is one colour.
    const Palette& palette = AppTheme::Current();
    for (const Node* n = Parent(); n; n = n->Parent()) {
        const Ink fill = n->Fill();
        if (fill.IsNone()) continue;
        if (palette.Resolve(fill).a != 255 || n->opacity < 1) return false;
        float inset = 0;
        if (const auto* box = dynamic_cast<const BoxNode*>(n)) inset = std::max(box->radius, box->borderWidth);
        const RectF safe = n->Bounds().Deflate(Thick(inset));
        const RectF mine = WindowRect();
        if (mine.x < safe.x || mine.y < safe.y || mine.Right() > safe.Right() || mine.Bottom() > safe.Bottom()) return false;
        break;
    }
    colour = Backdrop(palette);
    return true;
}

void ControlNode::PaintBehind(HDC dc) {
    if (!hwnd_ || !hostWindow_) return;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    Rgba solid;
    if (SolidBackdrop(solid)) {
        ::SetDCBrushColor(dc, ToColorRef(solid));
        ::FillRect(dc, &rc, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        return;
    }
    // Where the window sits in the host's client area.
    POINT at{0, 0};
    ::MapWindowPoints(hwnd_, hostWindow_->Hwnd(), &at, 1);
    hostWindow_->PaintBackdrop(dc, {at.x, at.y, at.x + rc.right, at.y + rc.bottom});
}

void ControlNode::PaintBuffered(HDC dc, const std::function<void(GdiPainter&)>& draw) {
    if (!hwnd_ || !hostWindow_) return;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    // One buffer for every control of the thread: controls repaint often (hover, theme
    // switches), and they paint one at a time.
    static thread_local BackBuffer buffer;
    if (!buffer.Fit(rc.right, rc.bottom)) return;
    PaintBehind(buffer.Dc());
    POINT at{0, 0};
    ::MapWindowPoints(hwnd_, hostWindow_->Hwnd(), &at, 1);
    {
        GdiPainter painter(buffer.Dc(), AppTheme::Current(), Scale(), {-at.x, -at.y - hostWindow_->ScrollPx()});
        draw(painter);
    }
    buffer.CopyTo(dc, {0, 0}, rc);
}

}  // namespace Vantorel::Ui
