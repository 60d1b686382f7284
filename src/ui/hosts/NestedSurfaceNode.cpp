#include "ui/hosts/NestedSurfaceNode.h"

#include <algorithm>

#include "ui/graphics/AppTheme.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {

NestedSurfaceNode::NestedSurfaceNode(bool scrollable) : scrollable_(scrollable) {}

NestedSurfaceNode::~NestedSurfaceNode() { NestedSurfaceNode::Unrealize(); }

HWND NestedSurfaceNode::CreateHwnd(HWND parent, UINT) {
    inner_ = std::make_unique<Surface>(parent, scrollable_, HostWindow() ? HostWindow()->Scale() : 1.0f);
    const RECT at = InitialRect();
    ::SetWindowPos(inner_->Hwnd(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (InitiallyShown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // What shows through is whatever lies behind this node in the outer surface.
    inner_->backgroundFrom = [this] { return Ink::V(Backdrop(AppTheme::Current())); };
    AppTheme::ApplyScrollBars(inner_->Hwnd());
    return inner_->Hwnd();
}

void NestedSurfaceNode::Realize(NodeHost& host) {
    ControlNode::Realize(host);
    if (inner_) inner_->SetBorrowedRoot(Shown());
}

void NestedSurfaceNode::Unrealize() noexcept {
    if (inner_) {
        inner_->SetBorrowedRoot(nullptr);
        // The Surface owns the window: take the node's hold off it before the Surface goes.
        ControlNode::Unrealize();
        inner_.reset();
        return;
    }
    ControlNode::Unrealize();
}

void NestedSurfaceNode::OnScaleChanged() {
    if (inner_ && HostWindow()) inner_->SetScale(HostWindow()->Scale());
}

void NestedSurfaceNode::OnThemeChanged() {
    if (!inner_) return;
    AppTheme::ApplyScrollBars(inner_->Hwnd());
    ::InvalidateRect(inner_->Hwnd(), nullptr, FALSE);
}

void NestedSurfaceNode::ArrangeShown(RectF rect, LayoutCtx& ctx) {
    if (inner_) return;
    Node* shown = Shown();
    if (!shown) return;
    const float height = scrollable_ ? Infinity : rect.h;
    shown->DoMeasure({rect.w, height}, ctx);
    shown->DoArrange({0, 0, rect.w, scrollable_ ? std::max(rect.h, shown->Desired().h) : rect.h}, ctx);
}

}  // namespace Vantorel::Ui
