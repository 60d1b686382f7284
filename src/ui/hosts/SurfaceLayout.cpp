// The surface's layout passes and its vertical scrolling.
#include <algorithm>
#include <cmath>

#include "core/base/Handles.h"
#include "ui/controls/ControlNode.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/hosts/Surface.h"
#include "ui/hosts/SurfaceClass.h"

namespace Vantorel::Ui {
namespace {

constexpr float LineStepDip = 40;

}  // namespace

SizeF Surface::MeasureAt(float width) {
    if (!root_) return {};
    GdiTextMeasurer measurer(scale_);
    LayoutCtx ctx{measurer};
    return root_->DoMeasure({width, Infinity}, ctx);
}

void Surface::RequestLayout() {
    if (layoutPending_ || !hwnd_ || !realized_) return;
    layoutPending_ = true;
    ::PostMessageW(hwnd_, SurfaceLayoutMessage, 0, 0);
}

void Surface::Layout() { LayoutPass(true); }

void Surface::LayoutChanges() {
    if (layoutPending_) LayoutPass(false);
}

void Surface::LayoutPass(bool repaintAll) {
    layoutPending_ = false;
    if (!root_ || !hwnd_ || inLayout_) return;
    const int scrolled = scrollPx_;
    layoutDamage_.clear();
    ArrangeTree();
    PlaceWindows();
    RefreshTooltips();
    // Repainting the whole page for a changed line of text costs a full paint of every card
    // (a status line four times a second while a scan runs): only the places the pass moved
    // are repainted, unless the content scrolled under them.
    if (repaintAll || scrollPx_ != scrolled) {
        ::InvalidateRect(hwnd_, nullptr, FALSE);
    } else if (!layoutDamage_.empty()) {
        Core::UniqueGdiObject damage(::CreateRectRgn(0, 0, 0, 0));
        for (const RECT& moved : layoutDamage_) {
            Core::UniqueGdiObject part(::CreateRectRgnIndirect(&moved));
            ::CombineRgn(static_cast<HRGN>(damage.get()), static_cast<HRGN>(damage.get()), static_cast<HRGN>(part.get()),
                         RGN_OR);
        }
        ::InvalidateRgn(hwnd_, static_cast<HRGN>(damage.get()), FALSE);
    }
    layoutDamage_.clear();
    LaidOut.Raise();
}

void Surface::PlaceNow() { LayoutChanges(); }

void Surface::ArrangeTree() {
    if (!root_ || !hwnd_ || inLayout_) return;
    inLayout_ = true;
    GdiTextMeasurer measurer(scale_);
    LayoutCtx ctx{measurer};
    // Showing or hiding the scroll bar changes the width; a second pass settles it.
    for (int pass = 0; pass < 3; ++pass) {
        sizeChangedInLayout_ = false;
        RECT rc{};
        ::GetClientRect(hwnd_, &rc);
        const float w = static_cast<float>(rc.right) / scale_, h = static_cast<float>(rc.bottom) / scale_;
        if (!scrollable_) {
            root_->DoMeasure({w, h}, ctx);
            root_->DoArrange({0, 0, w, h}, ctx);
            contentSize_ = {w, h};
            break;
        }
        const SizeF desired = root_->DoMeasure({w, Infinity}, ctx);
        const bool needBar = desired.h * scale_ > static_cast<float>(rc.bottom) + 0.5f;
        if (needBar != barShown_ && pass < 2) {
            barShown_ = needBar;
            ::ShowScrollBar(hwnd_, SB_VERT, needBar);
            continue;
        }
        contentSize_ = {w, std::max(desired.h, h)};
        root_->DoArrange({0, 0, w, contentSize_.h}, ctx);
        UpdateScrollBar();
        if (!sizeChangedInLayout_) break;
    }
    inLayout_ = false;
}

void Surface::UpdateScrollBar() {
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    const int content = static_cast<int>(std::ceil(contentSize_.h * scale_));
    const int maxScroll = std::max(0, content - static_cast<int>(rc.bottom));
    scrollPx_ = std::clamp(scrollPx_, 0, maxScroll);
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_RANGE | SIF_PAGE | SIF_POS;
    si.nMin = 0;
    si.nMax = std::max(0, content - 1);
    si.nPage = static_cast<UINT>(rc.bottom);
    si.nPos = scrollPx_;
    ::SetScrollInfo(hwnd_, SB_VERT, &si, TRUE);
}

RECT Surface::ToClient(const RectF& r) const {
    return {static_cast<LONG>(std::lround(r.x * scale_)), static_cast<LONG>(std::lround(r.y * scale_)) - scrollPx_,
            static_cast<LONG>(std::lround(r.Right() * scale_)),
            static_cast<LONG>(std::lround(r.Bottom() * scale_)) - scrollPx_};
}

PointF Surface::ToContent(POINT client) const {
    return {static_cast<float>(client.x) / scale_, static_cast<float>(client.y + scrollPx_) / scale_};
}

void Surface::ScrollBy(int deltaPx) { ScrollTo(scrollPx_ + deltaPx); }

void Surface::ScrollTo(int px) {
    if (!scrollable_ || !hwnd_) return;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    const int maxScroll = std::max(0, static_cast<int>(std::ceil(contentSize_.h * scale_)) - static_cast<int>(rc.bottom));
    px = std::clamp(px, 0, maxScroll);
    const int dy = scrollPx_ - px;
    if (dy == 0) return;
    scrollPx_ = px;
    ::ScrollWindowEx(hwnd_, 0, dy, nullptr, nullptr, nullptr, nullptr, SW_SCROLLCHILDREN | SW_INVALIDATE);
    ForEachControl([dy](ControlNode& c) { ::OffsetRect(&c.placed, 0, dy); });
    ::SetScrollPos(hwnd_, SB_VERT, scrollPx_, TRUE);
    RefreshTooltips();
    ::UpdateWindow(hwnd_);
}

void Surface::ScrollIntoView(const Node& node) {
    if (!scrollable_ || !hwnd_) return;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    const RectF b = node.Bounds();
    const int top = static_cast<int>(std::floor(b.y * scale_)), bottom = static_cast<int>(std::ceil(b.Bottom() * scale_));
    if (top < scrollPx_) ScrollTo(top);
    else if (bottom > scrollPx_ + rc.bottom) ScrollTo(std::min(top, bottom - static_cast<int>(rc.bottom)));
}

bool Surface::OnVScroll(WPARAM wParam) {
    if (!scrollable_) return false;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    const int line = static_cast<int>(std::lround(LineStepDip * scale_));
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_TRACKPOS;
    ::GetScrollInfo(hwnd_, SB_VERT, &si);
    switch (LOWORD(wParam)) {
        case SB_LINEUP: ScrollBy(-line); break;
        case SB_LINEDOWN: ScrollBy(line); break;
        case SB_PAGEUP: ScrollBy(-static_cast<int>(rc.bottom)); break;
        case SB_PAGEDOWN: ScrollBy(static_cast<int>(rc.bottom)); break;
        case SB_THUMBTRACK:
        case SB_THUMBPOSITION: ScrollTo(si.nTrackPos); break;
        case SB_TOP: ScrollTo(0); break;
        case SB_BOTTOM: ScrollTo(1 << 30); break;
        default: break;
    }
    return true;
}

}  // namespace Vantorel::Ui
