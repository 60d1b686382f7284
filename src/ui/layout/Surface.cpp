#include "ui/layout/Surface.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "ui/graphics/AppTheme.h"
#include "ui/controls/ControlNode.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/graphics/GdiPainter.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/Tooltips.h"

namespace Vantorel::Ui {
namespace {

// Signed client coordinates of a mouse message (windowsx.h would clash with core/Handles.h).
inline int XOf(LPARAM l) { return static_cast<short>(LOWORD(l)); }
inline int YOf(LPARAM l) { return static_cast<short>(HIWORD(l)); }

constexpr const wchar_t* ClassName = L"Vantorel.Surface";
constexpr UINT LayoutMessage = WM_APP + 0x40;
constexpr UINT_PTR AnimationTimer = 1;
constexpr float WheelStepDip = 48;
constexpr float LineStepDip = 40;

// The clickable node at or above `node`.
Node* ClickableOf(Node* node) {
    for (; node; node = node->Parent()) {
        if (node->Clickable()) return node;
        if (node->IsWindow()) return nullptr;
    }
    return nullptr;
}

void Walk(Node& node, const std::function<bool(Node&)>& visit) {
    if (!visit(node)) return;
    for (const auto& child : node.Children()) Walk(*child, visit);
}

}  // namespace

Surface::Surface(HWND parent, bool scrollable, float scale) : scrollable_(scrollable), scale_(scale) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Surface::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = ClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, ClassName, L"",
                              WS_CHILD | WS_VISIBLE | WS_CLIPCHILDREN | WS_CLIPSIBLINGS, 0, 0, 0, 0, parent, nullptr,
                              ::GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("A surface window could not be created.");
    themeChanged_ = AppTheme::OnChanged([this] { OnThemeChanged(); });
}

Surface::~Surface() {
    themeChanged_.Reset();
    // Nodes first, while the surface can still forget them; then the window.
    SetBorrowedRoot(nullptr);
    owned_.reset();
    tooltips_.reset();
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        ::DestroyWindow(hwnd_);
        hwnd_ = nullptr;
    }
}

Surface* Surface::FromHwnd(HWND window) {
    if (!window) return nullptr;
    wchar_t name[32];
    if (!::GetClassNameW(window, name, 32) || wcscmp(name, ClassName) != 0) return nullptr;
    return reinterpret_cast<Surface*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Surface::AttachRoot(Node* root) {
    // A tree leaving this surface takes no windows with it: they die here, the nodes keep
    // their state and can be shown elsewhere. Also after this surface's window was destroyed
    // with its parent: the controls' windows are gone then, but each control still points at
    // this surface and would reach it from its destructor after the surface has gone.
    if (root_) ForEachControl([](ControlNode& c) { c.Unrealize(); });
    if (root_) root_->SetHost(nullptr);
    hover_ = pressed_ = nullptr;
    animating_.clear();
    root_ = root;
    realized_ = false;
    if (!root_) return;
    root_->SetHost(this);
    root_->InvalidateSubtreeLayout();
    if (hwnd_) {
        // Laid out first, so every child window is created where it belongs.
        ArrangeTree();
        root_->Realize(*this);
        realized_ = true;
        Layout();
    }
}

void Surface::SetRoot(NodePtr root) {
    NodePtr old = std::move(owned_);
    owned_ = std::move(root);
    AttachRoot(owned_.get());
    old.reset();
}

void Surface::SetBorrowedRoot(Node* root) {
    NodePtr old = std::move(owned_);
    AttachRoot(root);
    old.reset();
}

void Surface::SetScale(float scale) {
    if (scale == scale_) return;
    scale_ = scale;
    ForEachControl([](ControlNode& c) { c.OnScaleChanged(); });
    if (tooltips_) tooltips_->ApplyTheme(scale_);
    if (root_) root_->InvalidateSubtreeLayout();
    Layout();
}

Ink Surface::Background() const { return backgroundFrom ? backgroundFrom() : background; }

UINT Surface::Register(ControlNode& control) {
    const UINT id = nextId_++;
    controls_[id] = &control;
    return id;
}

void Surface::Unregister(const ControlNode& control) noexcept { controls_.erase(control.ControlId()); }

void Surface::ForEachControl(const std::function<void(ControlNode&)>& fn) const {
    if (!root_) return;
    Walk(*root_, [&](Node& n) {
        if (auto* c = dynamic_cast<ControlNode*>(&n)) {
            fn(*c);
            return false;  // a window node's children live in its own surface
        }
        return true;
    });
}

// ---- layout ----

SizeF Surface::MeasureAt(float width) {
    if (!root_) return {};
    GdiTextMeasurer measurer(scale_);
    LayoutCtx ctx{measurer};
    return root_->DoMeasure({width, Infinity}, ctx);
}

void Surface::RequestLayout() {
    if (layoutPending_ || !hwnd_ || !realized_) return;
    layoutPending_ = true;
    ::PostMessageW(hwnd_, LayoutMessage, 0, 0);
}

void Surface::Layout() {
    layoutPending_ = false;
    if (!root_ || !hwnd_ || inLayout_) return;
    ArrangeTree();
    PlaceWindows();
    RefreshTooltips();
    ::InvalidateRect(hwnd_, nullptr, FALSE);
    LaidOut.Raise();
}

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

void Surface::PlaceWindows() {
    std::vector<std::pair<ControlNode*, RECT>> moves;
    ForEachControl([&](ControlNode& c) {
        if (!c.hwnd_) return;
        const bool show = c.IsEffectivelyVisible() && !c.Bounds().Empty();
        RECT px = show ? ToClient(c.WindowRect()) : c.placed_;
        if (show != c.shown_ || !::EqualRect(&px, &c.placed_)) moves.emplace_back(&c, px);
    });
    if (moves.empty()) return;
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (auto& [c, px] : moves) {
        const bool show = c->IsEffectivelyVisible() && !c->Bounds().Empty();
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        if (batch)
            batch = ::DeferWindowPos(batch, c->hwnd_, nullptr, px.left, px.top, px.right - px.left, px.bottom - px.top, flags);
        else
            ::SetWindowPos(c->hwnd_, nullptr, px.left, px.top, px.right - px.left, px.bottom - px.top, flags);
        c->placed_ = px;
        c->shown_ = show;
    }
    if (batch) ::EndDeferWindowPos(batch);
}

void Surface::RefreshTooltips() {
    if (!root_) return;
    std::vector<Tooltips::Tool> tools;
    Walk(*root_, [&](Node& n) {
        if (!n.IsVisible()) return false;
        if (!n.tooltip.empty()) {
            auto* c = dynamic_cast<ControlNode*>(&n);
            if (c && c->Hwnd()) tools.push_back({c->Hwnd(), {}, n.tooltip});
            else if (!c) tools.push_back({nullptr, ToClient(n.Bounds()), n.tooltip});
        }
        return n.PaintsChildren();
    });
    if (tools.empty() && !tooltips_) return;
    if (!tooltips_) tooltips_ = std::make_unique<Tooltips>(hwnd_, scale_);
    tooltips_->Set(std::move(tools));
}

// ---- NodeHost ----

void Surface::Invalidate(const RectF& content) {
    if (!hwnd_ || content.Empty()) return;
    RECT px = ToClient(content);
    ::InflateRect(&px, 2, 2);  // anti-aliased edges reach half a pixel out
    ::InvalidateRect(hwnd_, &px, FALSE);
}

void Surface::InvalidateNode(const Node& node) { Invalidate(node.Bounds()); }

void Surface::Adopt(Node& subtree) {
    subtree.Realize(*this);
    // New windows go after the window before them in tree order, so Tab follows the tree.
    std::vector<ControlNode*> order;
    ForEachControl([&](ControlNode& c) { order.push_back(&c); });
    for (size_t i = 0; i < order.size(); ++i) {
        ControlNode* c = order[i];
        bool isNew = false;
        for (const Node* n = c; n; n = n->Parent()) {
            if (n == &subtree) {
                isNew = true;
                break;
            }
        }
        if (!isNew || !c->hwnd_) continue;
        HWND after = HWND_TOP;
        for (size_t j = i; j-- > 0;) {
            if (order[j]->hwnd_) {
                after = order[j]->hwnd_;
                break;
            }
        }
        ::SetWindowPos(c->hwnd_, after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RequestLayout();
}

void Surface::StartAnimation(Node& node) {
    if (std::find(animating_.begin(), animating_.end(), &node) == animating_.end()) animating_.push_back(&node);
    if (!animationTimer_ && hwnd_) {
        ::SetTimer(hwnd_, AnimationTimer, 16, nullptr);
        animationTimer_ = true;
    }
}

void Surface::Forget(const Node& node) noexcept {
    if (hover_ == &node) hover_ = nullptr;
    if (pressed_ == &node) pressed_ = nullptr;
    std::erase(animating_, &node);
    if (root_ == &node) root_ = nullptr;
}

// ---- painting ----

void Surface::Paint() {
    PAINTSTRUCT ps{};
    HDC dc = ::BeginPaint(hwnd_, &ps);
    // EndPaint on every way out: a missing one makes Windows send WM_PAINT forever.
    struct EndPaintScope {
        HWND w;
        PAINTSTRUCT* p;
        ~EndPaintScope() { ::EndPaint(w, p); }
    } end{hwnd_, &ps};
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    if (rc.right <= 0 || rc.bottom <= 0) return;
    if (!bufferDc_) bufferDc_.reset(::CreateCompatibleDC(dc));
    if (bufferSize_.cx < rc.right || bufferSize_.cy < rc.bottom) {
        BITMAPINFO info{};
        info.bmiHeader = {sizeof(BITMAPINFOHEADER), rc.right, -rc.bottom, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
        void* bits = nullptr;
        buffer_.reset(::CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0));
        bufferSize_ = {rc.right, rc.bottom};
    }
    if (!buffer_) return;
    Core::SelectedObject selected(bufferDc_.get(), buffer_.get());
    const RECT& up = ps.rcPaint;
    {
        GdiPainter painter(bufferDc_.get(), AppTheme::Current(), scale_, {0, -scrollPx_});
        const Rgba bg = WithAlpha(painter.Resolve(Background()), 255);
        ::SetDCBrushColor(bufferDc_.get(), ToColorRef(bg));
        ::FillRect(bufferDc_.get(), &up, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
        if (root_) {
            painter.clip = {static_cast<float>(up.left) / scale_ - 1, static_cast<float>(up.top + scrollPx_) / scale_ - 1,
                            static_cast<float>(up.right - up.left) / scale_ + 2,
                            static_cast<float>(up.bottom - up.top) / scale_ + 2};
            root_->PaintTree(painter);
        }
    }
    ::BitBlt(dc, up.left, up.top, up.right - up.left, up.bottom - up.top, bufferDc_.get(), up.left, up.top, SRCCOPY);
}

void Surface::PaintBackdrop(HDC dc, const RECT& childPx) {
    GdiPainter painter(dc, AppTheme::Current(), scale_, {-childPx.left, -childPx.top - scrollPx_});
    const Rgba bg = WithAlpha(painter.Resolve(Background()), 255);
    RECT all{0, 0, childPx.right - childPx.left, childPx.bottom - childPx.top};
    ::SetDCBrushColor(dc, ToColorRef(bg));
    ::FillRect(dc, &all, static_cast<HBRUSH>(::GetStockObject(DC_BRUSH)));
    if (!root_) return;
    painter.clip = {static_cast<float>(childPx.left) / scale_, static_cast<float>(childPx.top + scrollPx_) / scale_,
                    static_cast<float>(all.right) / scale_, static_cast<float>(all.bottom) / scale_};
    root_->PaintTree(painter);
}

void Surface::OnThemeChanged() {
    ForEachControl([](ControlNode& c) { c.OnThemeChanged(); });
    if (tooltips_) tooltips_->ApplyTheme(scale_);
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- input ----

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
    if (!trackingLeave_) {
        TRACKMOUSEEVENT tme{sizeof(tme), TME_LEAVE, hwnd_, 0};
        trackingLeave_ = ::TrackMouseEvent(&tme) != FALSE;
    }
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
    ForEachControl([dy](ControlNode& c) { ::OffsetRect(&c.placed_, 0, dy); });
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

bool Surface::RouteWheel(WPARAM wParam, LPARAM lParam) {
    // The innermost scrollable surface under the pointer takes the wheel, wherever the focus is.
    POINT pt{XOf(lParam), YOf(lParam)};
    for (HWND w = ::WindowFromPoint(pt); w; w = ::GetParent(w)) {
        Surface* s = FromHwnd(w);
        if (s && s->scrollable_ && s->barShown_) {
            const int delta = GET_WHEEL_DELTA_WPARAM(wParam);
            s->ScrollBy(-static_cast<int>(std::lround(delta / 120.0 * WheelStepDip * s->scale_)));
            return true;
        }
        if (w == hwnd_) break;
    }
    if (scrollable_ && barShown_) {
        ScrollBy(-static_cast<int>(std::lround(GET_WHEEL_DELTA_WPARAM(wParam) / 120.0 * WheelStepDip * scale_)));
        return true;
    }
    return false;
}

// ---- window procedure ----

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
        case LayoutMessage:
            if (layoutPending_) Layout();
            return 0;
        case WM_TIMER:
            if (wParam == AnimationTimer) {
                std::erase_if(animating_, [](Node* n) { return !n->Animating(); });
                for (Node* n : animating_) n->Invalidate();
                if (animating_.empty()) {
                    ::KillTimer(hwnd_, AnimationTimer);
                    animationTimer_ = false;
                }
                return 0;
            }
            break;
        case WM_MOUSEMOVE: UpdateHover({XOf(lParam), YOf(lParam)}); return 0;
        case WM_MOUSELEAVE:
            trackingLeave_ = false;
            if (!pressed_) SetHover(nullptr);
            return 0;
        case WM_SETCURSOR:
            if (LOWORD(lParam) == HTCLIENT && reinterpret_cast<HWND>(wParam) == hwnd_) {
                ::SetCursor(::LoadCursorW(nullptr, hover_ ? IDC_HAND : IDC_ARROW));
                return TRUE;
            }
            break;
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK: {
            UpdateHover({XOf(lParam), YOf(lParam)});
            if (hover_) {
                pressed_ = hover_;
                pressed_->pressed = true;
                pressed_->Invalidate();
                ::SetCapture(hwnd_);
            }
            return 0;
        }
        case WM_LBUTTONUP: {
            Node* pressed = pressed_;
            pressed_ = nullptr;
            if (::GetCapture() == hwnd_) ::ReleaseCapture();
            if (!pressed) return 0;
            pressed->pressed = false;
            pressed->Invalidate();
            const POINT pt{XOf(lParam), YOf(lParam)};
            Node* hit = root_ ? ClickableOf(root_->HitTest(ToContent(pt))) : nullptr;
            if (hit == pressed) pressed->OnClick();  // may replace the tree: nothing after it
            return 0;
        }
        case WM_CAPTURECHANGED:
            if (pressed_ && reinterpret_cast<HWND>(lParam) != hwnd_) {
                pressed_->pressed = false;
                pressed_->Invalidate();
                pressed_ = nullptr;
            }
            return 0;
        case WM_MOUSEWHEEL:
            if (RouteWheel(wParam, lParam)) return 0;
            break;
        case WM_VSCROLL: {
            if (!scrollable_) break;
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
            return 0;
        }
        case WM_COMMAND:
            if (lParam) {
                if (ControlNode* c = ControlNode::FromHwnd(reinterpret_cast<HWND>(lParam))) {
                    if (c->OnCommand(HIWORD(wParam))) return 0;
                }
            }
            break;
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            if (ControlNode* c = header ? ControlNode::FromHwnd(header->hwndFrom) : nullptr) {
                LRESULT result = 0;
                if (c->OnNotify(*header, result)) return result;
            }
            break;
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) return PopupMenu::Draw(*item) ? TRUE : FALSE;
            if (ControlNode* c = ControlNode::FromHwnd(item->hwndItem)) return c->OnDrawItem(*item) ? TRUE : FALSE;
            break;
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) return PopupMenu::Measure(*item) ? TRUE : FALSE;
            if (auto it = controls_.find(item->CtlID); it != controls_.end()) return it->second->OnMeasureItem(*item) ? TRUE : FALSE;
            break;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            if (ControlNode* c = ControlNode::FromHwnd(reinterpret_cast<HWND>(lParam))) {
                if (HBRUSH brush = c->OnCtlColor(reinterpret_cast<HDC>(wParam), message)) return reinterpret_cast<LRESULT>(brush);
            }
            break;
        default: break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace Vantorel::Ui
