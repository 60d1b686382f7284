#include "ui/windows/Window.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <stdexcept>
#include <string_view>
#include <utility>

#include <oleacc.h>

#include "ui/graphics/AppTheme.h"
#include "ui/controls/Accessibility.h"
#include "ui/controls/ControlNode.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/runtime/Dispatcher.h"
#include "ui/controls/PopupMenu.h"
#include "ui/hosts/Surface.h"
#include "ui/windows/FileDrop.h"

namespace Vantorel::Ui {
namespace {

constexpr const wchar_t* ClassName = L"Vantorel.Window";
constexpr const wchar_t* ParkingClassName = L"Vantorel.Parking";

// The invisible owner of windows that must not appear in the taskbar but have no owner of
// their own (an owned window never gets a taskbar button).
HWND ParkingOwner() {
    static HWND parking = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = DefWindowProcW;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.lpszClassName = ParkingClassName;
        ::RegisterClassExW(&wc);
        return ::CreateWindowExW(WS_EX_TOOLWINDOW, ParkingClassName, L"", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr,
                                 ::GetModuleHandleW(nullptr), nullptr);
    }();
    return parking;
}

}  // namespace

float Window::ScaleFor(HWND reference) {
    if (ScaleOverride) return *ScaleOverride;
    UINT dpi = reference ? ::GetDpiForWindow(reference) : 0;
    if (dpi == 0) dpi = ::GetDpiForSystem();
    return dpi ? static_cast<float>(dpi) / 96.0f : 1.0f;
}

Window* Window::FromHwnd(HWND window) {
    wchar_t name[32]{};
    if (!window || !::GetClassNameW(window, name, static_cast<int>(std::size(name))) || std::wstring_view(name) != ClassName)
        return nullptr;
    return reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
}

Window::~Window() {
    if (hwnd_) {
        ::SetWindowLongPtrW(hwnd_, GWLP_USERDATA, 0);
        modal_.Release();
        ::DestroyWindow(hwnd_);
    }
}

SIZE Window::OuterSize(float clientW, float clientH) const {
    RECT r{0, 0, static_cast<LONG>(std::lround(clientW * scale_)), static_cast<LONG>(std::lround(clientH * scale_))};
    // The frame follows the monitor's DPI even when a scale override sizes the content.
    UINT dpi = hwnd_ ? ::GetDpiForWindow(hwnd_) : 0;
    if (dpi == 0) dpi = ::GetDpiForSystem();
    ::AdjustWindowRectExForDpi(&r, style_, FALSE, exStyle_, dpi);
    return {r.right - r.left, r.bottom - r.top};
}

void Window::SetClientSize(float clientW, float clientH) {
    SIZE outer = OuterSize(clientW, clientH);
    ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    // A frame that AdjustWindowRectEx did not predict (a menu bar wrapping, a window manager's
    // own decoration): correct by what the client area came out as.
    RECT client{};
    ::GetClientRect(hwnd_, &client);
    const LONG wantW = std::lround(clientW * scale_), wantH = std::lround(clientH * scale_);
    if (client.right != wantW || client.bottom != wantH) {
        outer.cx += wantW - client.right;
        outer.cy += wantH - client.bottom;
        ::SetWindowPos(hwnd_, nullptr, 0, 0, outer.cx, outer.cy, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
}

void Window::Create(const Options& options) {
    if (hwnd_) throw std::logic_error("The window exists already.");
    static const bool registered = [] {
        WNDCLASSEXW wc{};
        wc.cbSize = sizeof(wc);
        wc.lpfnWndProc = &Window::Proc;
        wc.hInstance = ::GetModuleHandleW(nullptr);
        wc.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
        wc.lpszClassName = ClassName;
        return ::RegisterClassExW(&wc) != 0;
    }();
    (void)registered;

    options_ = options;
    style_ = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
             (options.resizable ? (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX) : 0);
    exStyle_ = WS_EX_CONTROLPARENT | (options.owner ? 0 : WS_EX_APPWINDOW);
    HWND owner = options.owner ? options.owner : (options.showInTaskbar ? nullptr : ParkingOwner());
    if (!options.showInTaskbar) exStyle_ &= ~static_cast<DWORD>(WS_EX_APPWINDOW);
    scale_ = ScaleFor(options.owner);
    const SIZE outer = OuterSize(options.width, options.height);
    hwnd_ = ::CreateWindowExW(exStyle_, ClassName, options.title.c_str(), style_, CW_USEDEFAULT, CW_USEDEFAULT, outer.cx,
                              outer.cy, owner, nullptr, ::GetModuleHandleW(nullptr), this);
    if (!hwnd_) throw std::runtime_error("A window could not be created.");
    // The monitor the window landed on decides its scale.
    scale_ = ScaleFor(hwnd_);
    SetClientSize(options.width, options.height);
    open_ = true;
    self_ = shared_from_this();
    content_ = std::make_unique<Surface>(hwnd_, false, scale_);
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    ::MoveWindow(content_->Hwnd(), 0, 0, rc.right, rc.bottom, FALSE);
    AppTheme::ApplyTitleBar(hwnd_);
    AppTheme::ApplyWindowIcon(hwnd_);
    if (onDrop_) FileDrop::Accept(hwnd_, true);
    CenterOver(options.owner);
}

void Window::CenterOver(HWND owner) {
    if (!hwnd_) return;
    RECT self{};
    ::GetWindowRect(hwnd_, &self);
    const int w = self.right - self.left, h = self.bottom - self.top;
    MONITORINFO mi{};
    mi.cbSize = sizeof(mi);
    ::GetMonitorInfoW(::MonitorFromWindow(owner ? owner : hwnd_, MONITOR_DEFAULTTONEAREST), &mi);
    RECT around = mi.rcWork;
    if (owner && ::IsWindowVisible(owner)) ::GetWindowRect(owner, &around);
    int x = around.left + ((around.right - around.left) - w) / 2;
    int y = around.top + ((around.bottom - around.top) - h) / 2;
    x = std::clamp(x, static_cast<int>(mi.rcWork.left), std::max<int>(mi.rcWork.left, mi.rcWork.right - w));
    y = std::clamp(y, static_cast<int>(mi.rcWork.top), std::max<int>(mi.rcWork.top, mi.rcWork.bottom - h));
    ::SetWindowPos(hwnd_, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void Window::SetMinClientSize(float width, float height) {
    options_.minWidth = width;
    options_.minHeight = height;
}

void Window::SizeToContent() {
    if (!hwnd_) return;
    RECT rc{};
    ::GetClientRect(hwnd_, &rc);
    const float width = static_cast<float>(rc.right) / scale_;
    SetClientSize(width, content_->MeasureAt(width).h);
}

void Window::Show() {
    if (!hwnd_) return;
    // Only now: a window that fails while it is being built never leaves its owner disabled.
    if (options_.modal && options_.owner && !modal_.Owner()) modal_ = ModalScope(options_.owner);
    // Focus rectangles appear once the keyboard is used (Tab), as in Windows' own dialogs.
    // Said while the window is hidden: every control that repaints for it does so once,
    // in the first paint, instead of painting twice.
    ::SendMessageW(hwnd_, WM_CHANGEUISTATE, MAKEWPARAM(UIS_SET, UISF_HIDEFOCUS | UISF_HIDEACCEL), 0);
    // A dialog is read as it opens (its title, then its message), before the focused button:
    // said before the showing, whose activation puts the focus on that button.
    if (accessible_) ::NotifyWinEvent(EVENT_SYSTEM_DIALOGSTART, hwnd_, OBJID_WINDOW, CHILDID_SELF);
    ::ShowWindow(hwnd_, SW_SHOWNORMAL);
    ::SetForegroundWindow(hwnd_);
    // Shown without becoming active (another program in front): the focus waits there.
    if (HWND focus = FocusOnActivation(); focus && ::GetFocus() != focus) ::SetFocus(focus);
    ::UpdateWindow(hwnd_);
}

HWND Window::RestoredFocus() const {
    if (!savedFocus_) return nullptr;
    // Never back to a control that was hidden, disabled or destroyed meanwhile (a page left, a
    // job running): the nearest usable control takes its place.
    const bool there = ::IsWindow(savedFocus_) && ::IsChild(hwnd_, savedFocus_);
    return !there                                  ? KeyboardFocus::FirstUsable(hwnd_)
           : KeyboardFocus::CanHold(savedFocus_) ? savedFocus_
                                                 : KeyboardFocus::Substitute(savedFocus_);
}

HWND Window::FocusOnActivation() const {
    if (const HWND restored = RestoredFocus()) return restored;
    if (initialFocus && KeyboardFocus::CanHold(initialFocus->Hwnd())) return initialFocus->Hwnd();
    return KeyboardFocus::FirstUsable(hwnd_);
}

void Window::DescribeAsDialog(std::function<std::wstring()> description) {
    auto described = std::make_shared<SelfDescribed>();
    described->name = [this] { return options_.title; };
    described->role = [] { return static_cast<long>(ROLE_SYSTEM_DIALOG); };
    described->description = std::move(description);
    accessible_ = std::move(described);
}

void Window::AcceptDroppedFiles(std::function<void(std::vector<std::wstring>)> onDrop) {
    onDrop_ = std::move(onDrop);
    FileDrop::Accept(hwnd_, static_cast<bool>(onDrop_));
}

Task<> Window::WaitClosed() {
    if (!hwnd_) co_return;
    Signal<> closed;
    waiting_.push_back(closed);
    co_await closed;
}

void Window::Close() {
    if (hwnd_) ::SendMessageW(hwnd_, WM_CLOSE, 0, 0);
}

void Window::Destroy() {
    if (!hwnd_) return;
    // Before the window goes, so activation returns to the owner.
    modal_.Release();
    ::DestroyWindow(hwnd_);
}

LRESULT CALLBACK Window::Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* created = static_cast<Window*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
        created->hwnd_ = window;
        ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created));
    }
    auto* self = reinterpret_cast<Window*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self) return ::DefWindowProcW(window, message, wParam, lParam);
    if (message == WM_NCDESTROY) {
        ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
        self->hwnd_ = nullptr;
        // The last use of `self`: the window object may die with this reference.
        std::shared_ptr<Window> keep = std::move(self->self_);
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
    return GuardedCall([&] { return self->HandleMessage(message, wParam, lParam); }, LRESULT{0});
}

LRESULT Window::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;
        case WM_SIZE:
            if (content_ && wParam != SIZE_MINIMIZED)
                ::MoveWindow(content_->Hwnd(), 0, 0, LOWORD(lParam), HIWORD(lParam), TRUE);
            return 0;
        case WM_GETMINMAXINFO:
            if (options_.minWidth > 0 || options_.minHeight > 0) {
                const SIZE min = OuterSize(options_.minWidth, options_.minHeight);
                auto* info = reinterpret_cast<MINMAXINFO*>(lParam);
                info->ptMinTrackSize = {min.cx, min.cy};
                return 0;
            }
            break;
        case WM_DPICHANGED: {
            if (!ScaleOverride) {
                scale_ = static_cast<float>(HIWORD(wParam)) / 96.0f;
                if (content_) content_->SetScale(scale_);
            }
            const auto* suggested = reinterpret_cast<const RECT*>(lParam);
            ::SetWindowPos(hwnd_, nullptr, suggested->left, suggested->top, suggested->right - suggested->left,
                           suggested->bottom - suggested->top, SWP_NOZORDER | SWP_NOACTIVATE);
            return 0;
        }
        case WM_CLOSE:
            if (canClose) {
                auto ask = canClose;
                if (!ask()) return 0;
            }
            Destroy();
            return 0;
        case WM_COMMAND:
            // The dialog manager sends a button's press here, to the top-level window (Enter is
            // pressed before it sees the key: KeyRouter).
            if (lParam) {
                if (ControlNode* c = ControlNode::FromHwnd(reinterpret_cast<HWND>(lParam))) {
                    if (c->OnCommand(HIWORD(wParam))) return 0;
                }
            } else if (LOWORD(wParam) == IDCANCEL) {
                OnCancel();
                return 0;
            }
            break;
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) return PopupMenu::Draw(*item) ? TRUE : FALSE;
            break;
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) return PopupMenu::Measure(*item) ? TRUE : FALSE;
            break;
        }
        case WM_GETOBJECT:
            if (auto answer = AnswerAccessible(hwnd_, wParam, lParam, accessible_)) return *answer;
            break;
        case WM_DROPFILES: {
            std::vector<std::wstring> paths = FileDrop::Take(reinterpret_cast<HDROP>(wParam));
            if (auto handler = onDrop_; handler && !paths.empty()) handler(std::move(paths));  // a copy: it may close us
            return 0;
        }
        case WM_ACTIVATE:
            // The focus comes back to where it was when the user returns to the window; where
            // it was is what holds it now, nothing (a control that disabled itself) included.
            if (LOWORD(wParam) == WA_INACTIVE) {
                const HWND focus = ::GetFocus();
                savedFocus_ = focus && ::IsChild(hwnd_, focus) ? focus : nullptr;
                break;
            }
            // Straight to the control: the default puts the focus on the window first, and a
            // screen reader would hear the window instead of the control that gets it next.
            if (!HIWORD(wParam)) {
                if (const HWND focus = FocusOnActivation()) {
                    ::SetFocus(focus);
                    return 0;
                }
            }
            break;
        case WM_SETFOCUS:
            if (const HWND restored = RestoredFocus()) {
                ::SetFocus(restored);
                return 0;
            }
            break;
        case WM_DESTROY: {
            open_ = false;
            modal_.Release();
            closing_.request_stop();
            OnDestroyed();
            Closed.Raise();
            for (auto& waiting : std::exchange(waiting_, {})) waiting.Set();
            return 0;
        }
        default: break;
    }
    return ::DefWindowProcW(hwnd_, message, wParam, lParam);
}

}  // namespace Vantorel::Ui
