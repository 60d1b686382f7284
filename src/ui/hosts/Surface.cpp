// The surface's roots, scale and background, and what it does for the nodes it hosts.
#include "ui/hosts/Surface.h"

#include <algorithm>
#include <stdexcept>

#include "ui/controls/ControlNode.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/Tooltips.h"
#include "ui/graphics/AppTheme.h"
#include "ui/hosts/SurfaceClass.h"

namespace Vantorel::Ui {

Surface::Surface(HWND parent, bool scrollable, float scale) : scrollable_(scrollable), scale_(scale) {
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Surface::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = SurfaceClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;
    hwnd_ = ::CreateWindowExW(WS_EX_CONTROLPARENT, SurfaceClassName, L"",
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
    if (!::GetClassNameW(window, name, 32) || wcscmp(name, SurfaceClassName) != 0) return nullptr;
    return reinterpret_cast<Surface*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

void Surface::AttachRoot(Node* root) {
    // The focus on a control of the leaving tree waits nowhere while the tree's windows go
    // (rather than hop from one dying control to the next, or rest on the surface, which a
    // screen reader would announce as a focus of its own), then goes to the new tree's first
    // usable control.
    const HWND focus = ::GetFocus();
    const bool focusParked = root_ && hwnd_ && focus && focus != hwnd_ && ::IsChild(hwnd_, focus) &&
                             KeyboardFocus::CanHold(hwnd_);
    if (focusParked) ::SetFocus(nullptr);
    // A tree leaving this surface takes no windows with it: they die here, the nodes keep
    // their state and can be shown elsewhere. Also when the windows are gone already (the
    // top-level window was destroyed first): the controls must forget this surface.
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
        if (focusParked && !::GetFocus()) {
            // Without a control to take it, the window keeps it: it answers every key.
            const HWND first = KeyboardFocus::FirstUsable(hwnd_);
            ::SetFocus(first ? first : ::GetAncestor(hwnd_, GA_ROOT));
        }
        NewContent(*root_);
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

void Surface::OnThemeChanged() {
    ForEachControl([](ControlNode& c) { c.OnThemeChanged(); });
    if (tooltips_) tooltips_->ApplyTheme(scale_);
    if (hwnd_) ::InvalidateRect(hwnd_, nullptr, FALSE);
}

// ---- NodeHost ----

void Surface::Invalidate(const RectF& content) {
    if (!hwnd_ || content.Empty()) return;
    RECT px = ToClient(content);
    ::InflateRect(&px, 2, 2);  // anti-aliased edges reach half a pixel out
    if (inLayout_) {
        layoutDamage_.push_back(px);
        return;
    }
    ::InvalidateRect(hwnd_, &px, FALSE);
}

void Surface::InvalidateNode(const Node& node) { Invalidate(node.Bounds()); }

void Surface::StartAnimation(Node& node) {
    if (std::find(animating_.begin(), animating_.end(), &node) == animating_.end()) animating_.push_back(&node);
    if (!animationTimer_ && hwnd_) {
        ::SetTimer(hwnd_, SurfaceAnimationTimer, AnimationFrameMs, nullptr);
        animationTimer_ = true;
    }
}

void Surface::Forget(const Node& node) noexcept {
    if (hover_ == &node) hover_ = nullptr;
    if (pressed_ == &node) pressed_ = nullptr;
    std::erase(animating_, &node);
    if (root_ == &node) root_ = nullptr;
}

}  // namespace Vantorel::Ui
