// The pointer on painted nodes (hover, press, click with capture) and the wheel.
#include <cmath>

#include "ui/controls/HoverTracking.h"
#include "ui/controls/MessageParams.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {
namespace {

constexpr float WheelStepDip = 48;

// The clickable node at or above `node`.
Node* ClickableOf(Node* node) {
    for (; node; node = node->Parent()) {
        if (node->Clickable()) return node;
        if (node->IsWindow()) return nullptr;
    }
    return nullptr;
}

}  // namespace

void Surface::SetHover(Node* node) {
    if (node == hover_) return;
    if (hover_) {
        hover_->hover = false;
        hover_->Invalidate();
    }
    hover_ = node;
    if (hover_) {
        hover_->hover = true;
        hover_->Invalidate();
    }
}

void Surface::UpdateHover(POINT client) {
    Node* hit = root_ ? root_->HitTest(ToContent(client)) : nullptr;
    SetHover(ClickableOf(hit));
    HoverTracking::FollowPointer(hwnd_);
}

bool Surface::OnPointer(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message >= WM_MOUSEFIRST && message <= WM_MBUTTONUP)
        RelayToTooltips(hwnd_, message, wParam, lParam);  // the painted nodes' tooltips
    switch (message) {
        case WM_MOUSEMOVE: UpdateHover(PointOf(lParam)); return true;
        case WM_MOUSELEAVE:
            if (!pressed_) SetHover(nullptr);
            return true;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            UpdateHover(PointOf(lParam));
            if (hover_) {
                pressed_ = hover_;
                pressed_->pressed = true;
                pressed_->Invalidate();
                ::SetCapture(hwnd_);
            }
            return true;
        case WM_LBUTTONUP: {
            Node* pressed = pressed_;
            pressed_ = nullptr;
            if (::GetCapture() == hwnd_) ::ReleaseCapture();
            if (!pressed) return true;
            pressed->pressed = false;
            pressed->Invalidate();
            Node* hit = root_ ? ClickableOf(root_->HitTest(ToContent(PointOf(lParam)))) : nullptr;
            if (hit == pressed) pressed->OnClick();  // may replace the tree: nothing after it
            return true;
        }
        case WM_CAPTURECHANGED:
            if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
                pressed_->pressed = false;
                pressed_->Invalidate();
                pressed_ = nullptr;
            }
            return true;
        case WM_MOUSEWHEEL: return RouteWheel(wParam, lParam);
        default: return false;
    }
}

bool Surface::RouteWheel(WPARAM wParam, LPARAM lParam) {
    const double dips = -GET_WHEEL_DELTA_WPARAM(wParam) / 120.0 * WheelStepDip;
    // The innermost scrollable surface under the pointer takes the wheel, wherever the focus is.
    for (HWND w = ::WindowFromPoint(PointOf(lParam)); w; w = ::GetParent(w)) {
        Surface* s = FromHwnd(w);
        if (s && s->scrollable_ && s->barShown_) {
            s->ScrollBy(static_cast<int>(std::lround(dips * s->scale_)));
            return true;
        }
        if (w == hwnd_) break;
    }
    if (scrollable_ && barShown_) {
        ScrollBy(static_cast<int>(std::lround(dips * scale_)));
        return true;
    }
    return false;
}

}  // namespace Vantorel::Ui
