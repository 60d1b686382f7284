// The surface's control registry: the child windows of its tree, where they are placed,
// their tab order, the tooltips, and the messages the controls send their parent.
#include <algorithm>

#include "ui/controls/ControlNode.h"
#include "ui/controls/KeyboardFocus.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/Tooltips.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {
namespace {

void Walk(Node& node, const std::function<bool(Node&)>& visit) {
    if (!visit(node)) return;
    for (const auto& child : node.Children()) Walk(*child, visit);
}

bool Within(const Node& node, const Node& subtree) {
    for (const Node* n = &node; n; n = n->Parent()) {
        if (n == &subtree) return true;
    }
    return false;
}

}  // namespace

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

void Surface::Adopt(Node& subtree) {
    subtree.Realize(*this);
    // New windows go after the window before them in tree order, so Tab follows the tree.
    std::vector<ControlNode*> order;
    ForEachControl([&](ControlNode& c) { order.push_back(&c); });
    for (size_t i = 0; i < order.size(); ++i) {
        ControlNode* c = order[i];
        if (!c->Hwnd() || !Within(*c, subtree)) continue;
        HWND after = HWND_TOP;
        for (size_t j = i; j-- > 0;) {
            if (order[j]->Hwnd()) {
                after = order[j]->Hwnd();
                break;
            }
        }
        ::SetWindowPos(c->Hwnd(), after, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    RequestLayout();
    // New content (a details panel filled anew): screen readers read the children again.
    NewContent(subtree);
}

void Surface::PlaceWindows() {
    struct Move {
        ControlNode* control;
        RECT px;
        bool show;
    };
    std::vector<Move> moves;
    ForEachControl([&](ControlNode& c) {
        if (!c.Hwnd()) return;
        const bool show = c.IsEffectivelyVisible() && !c.Bounds().Empty();
        const RECT px = show ? ToClient(c.WindowRect()) : c.placed;
        if (show != c.shown || !::EqualRect(&px, &c.placed)) moves.push_back({&c, px, show});
    });
    if (moves.empty()) return;
    // A window hidden with the focus inside hands it on before it goes: to what this pass shows
    // in its place (a deck's next page), else to the first usable control around. Hidden with
    // the focus, the system would first put the focus on the window around it, and a screen
    // reader would hear that window instead of the control that takes the focus next.
    const HWND focus = ::GetFocus();
    const Move* focusHidden = nullptr;
    HWND shownInstead = nullptr;
    for (const Move& m : moves) {
        const HWND w = m.control->Hwnd();
        if (!m.show && focus && (focus == w || ::IsChild(w, focus))) focusHidden = &m;
        if (m.show && !m.control->shown && !shownInstead) shownInstead = w;
    }
    const auto place = [](const Move& m, HDWP batch, bool show) {
        const UINT flags = SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOCOPYBITS | (show ? SWP_SHOWWINDOW : SWP_HIDEWINDOW);
        const int w = m.px.right - m.px.left, h = m.px.bottom - m.px.top;
        if (batch) return ::DeferWindowPos(batch, m.control->Hwnd(), nullptr, m.px.left, m.px.top, w, h, flags);
        ::SetWindowPos(m.control->Hwnd(), nullptr, m.px.left, m.px.top, w, h, flags);
        return HDWP{};
    };
    // Moved windows paint themselves anew rather than take their old pixels along: the moves
    // are made one after another, so a window's old place may already hold a neighbour that
    // moved in (Wine copies that, and custom-drawn controls would carry their old backdrop).
    HDWP batch = ::BeginDeferWindowPos(static_cast<int>(moves.size()));
    for (const Move& m : moves) {
        // The window that holds the focus stays shown until the focus has left it.
        batch = place(m, batch, m.show || &m == focusHidden);
        m.control->placed = m.px;
        m.control->shown = m.show;
    }
    if (batch) ::EndDeferWindowPos(batch);
    if (focusHidden) {
        KeyboardFocus::Leave(focusHidden->control->Hwnd(), KeyboardFocus::Leaving::Hidden, shownInstead);
        place(*focusHidden, nullptr, false);
    }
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

void Surface::RelayToTooltips(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (tooltips_) tooltips_->Relay(window, message, wParam, lParam);
}

bool Surface::RouteToControl(UINT message, WPARAM wParam, LPARAM lParam, LRESULT& result) {
    switch (message) {
        case WM_COMMAND: {
            ControlNode* c = lParam ? ControlNode::FromHwnd(reinterpret_cast<HWND>(lParam)) : nullptr;
            if (!c || !c->OnCommand(HIWORD(wParam))) return false;
            result = 0;
            return true;
        }
        case WM_NOTIFY: {
            auto* header = reinterpret_cast<NMHDR*>(lParam);
            ControlNode* c = header ? ControlNode::FromHwnd(header->hwndFrom) : nullptr;
            return c && c->OnNotify(*header, result);
        }
        case WM_DRAWITEM: {
            auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(lParam);
            ControlNode* c = item->CtlType == ODT_MENU ? nullptr : ControlNode::FromHwnd(item->hwndItem);
            if (item->CtlType != ODT_MENU && !c) return false;
            result = (c ? c->OnDrawItem(*item) : PopupMenu::Draw(*item)) ? TRUE : FALSE;
            return true;
        }
        case WM_MEASUREITEM: {
            auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
            if (item->CtlType == ODT_MENU) {
                result = PopupMenu::Measure(*item) ? TRUE : FALSE;
                return true;
            }
            auto it = controls_.find(item->CtlID);
            if (it == controls_.end()) return false;
            result = it->second->OnMeasureItem(*item) ? TRUE : FALSE;
            return true;
        }
        case WM_CTLCOLOREDIT:
        case WM_CTLCOLORSTATIC:
        case WM_CTLCOLORLISTBOX:
        case WM_CTLCOLORBTN:
            if (ControlNode* c = ControlNode::FromHwnd(reinterpret_cast<HWND>(lParam))) {
                if (HBRUSH brush = c->OnCtlColor(reinterpret_cast<HDC>(wParam), message)) {
                    result = reinterpret_cast<LRESULT>(brush);
                    return true;
                }
            }
            return false;
        default: return false;
    }
}

}  // namespace Vantorel::Ui
