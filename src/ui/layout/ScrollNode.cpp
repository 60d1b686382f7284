#include "ui/layout/ScrollNode.h"

#include "ui/graphics/AppTheme.h"
#include "ui/layout/Surface.h"

namespace Vantorel::Ui {

ScrollNode::ScrollNode(NodePtr content) { Add(std::move(content)); }

ScrollNode::~ScrollNode() {
    // The content goes first, while the nested surface can still forget its nodes.
    ScrollNode::Unrealize();
    ClearChildren();
}

SizeF ScrollNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    Node* content = Content();
    if (!content) return {};
    const SizeF d = content->DoMeasure({avail.w, Infinity}, ctx);
    return {d.w, d.h};
}

void ScrollNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    // With a window the nested surface lays the content out at its own size (after the
    // move). Without one (a tree built for a test) the content is placed here, in the
    // content coordinates the nested surface would use.
    if (inner_) return;
    if (Node* content = Content()) {
        content->DoMeasure({rect.w, Infinity}, ctx);
        content->DoArrange({0, 0, rect.w, std::max(rect.h, content->Desired().h)}, ctx);
    }
}

HWND ScrollNode::CreateHwnd(HWND parent, UINT) {
    inner_ = std::make_unique<Surface>(parent, true, GetSurface() ? GetSurface()->Scale() : 1.0f);
    const RECT at = InitialRect();
    ::SetWindowPos(inner_->Hwnd(), nullptr, at.left, at.top, at.right - at.left, at.bottom - at.top,
                   SWP_NOZORDER | SWP_NOACTIVATE | (InitiallyShown() ? SWP_SHOWWINDOW : SWP_HIDEWINDOW));
    // What shows through is whatever lies behind the scroll host in the outer surface.
    inner_->backgroundFrom = [this] { return Ink::V(Backdrop(AppTheme::Current())); };
    return inner_->Hwnd();
}

void ScrollNode::Realize(Surface& surface) {
    ControlNode::Realize(surface);
    if (inner_) inner_->SetBorrowedRoot(Content());
}

void ScrollNode::Unrealize() noexcept {
    if (inner_) {
        inner_->SetBorrowedRoot(nullptr);
        // The Surface owns the window: take the node's hold off it before the Surface goes.
        ControlNode::Unrealize();
        inner_.reset();
        return;
    }
    ControlNode::Unrealize();
}

void ScrollNode::OnScaleChanged() {
    if (inner_ && GetSurface()) inner_->SetScale(GetSurface()->Scale());
}

void ScrollNode::OnThemeChanged() {
    if (inner_) ::InvalidateRect(inner_->Hwnd(), nullptr, FALSE);
}

}  // namespace Vantorel::Ui
