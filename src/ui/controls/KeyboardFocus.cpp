#include "ui/controls/KeyboardFocus.h"

#include <algorithm>
#include <vector>

namespace Vantorel::Ui::KeyboardFocus {
namespace {

// Where Leave sent the focus of a disabled control, until the control is enabled again or
// destroyed. UI thread only; never destroyed (windows die after statics).
struct Loan {
    HWND from, to;
};

std::vector<Loan>& Loans() {
    static auto& loans = *new std::vector<Loan>;
    return loans;
}

// The page mark: an atom of the program's own, so marking a window takes no reference on it.
const wchar_t* PageMark() {
    static const ATOM atom = ::GlobalAddAtomW(L"Vantorel.KeyboardFocus.Page");
    return MAKEINTATOM(atom);
}

bool Contains(HWND outer, HWND inner) { return outer && inner && (inner == outer || ::IsChild(outer, inner)); }

HWND FirstIn(HWND parent, HWND excluding) {
    for (HWND child = ::GetWindow(parent, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (child == excluding) continue;
        const auto style = static_cast<DWORD>(::GetWindowLongW(child, GWL_STYLE));
        if ((style & (WS_VISIBLE | WS_DISABLED)) != WS_VISIBLE) continue;
        if (style & WS_TABSTOP) return child;
        if (::GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT) {
            if (HWND inner = FirstIn(child, excluding)) return inner;
        }
    }
    return nullptr;
}

}  // namespace

bool CanHold(HWND window) {
    if (!window || !::IsWindow(window) || !::IsWindowVisible(window)) return false;
    const HWND top = ::GetAncestor(window, GA_ROOT);
    for (HWND w = window; w && w != top; w = ::GetAncestor(w, GA_PARENT)) {
        if (!::IsWindowEnabled(w)) return false;
    }
    return true;
}

bool IsWithin(HWND window) { return Contains(window, ::GetFocus()); }

HWND FirstUsable(HWND scope, HWND excluding) {
    if (!CanHold(scope) || scope == excluding) return nullptr;
    return FirstIn(scope, excluding);
}

HWND Substitute(HWND window, HWND preferred) {
    if (preferred && !Contains(window, preferred) && CanHold(preferred)) {
        if (::GetWindowLongW(preferred, GWL_STYLE) & WS_TABSTOP) return preferred;
        if (HWND inside = FirstUsable(preferred, window)) return inside;
    }
    const HWND top = ::GetAncestor(window, GA_ROOT);
    for (HWND around = ::GetAncestor(window, GA_PARENT); around; around = ::GetAncestor(around, GA_PARENT)) {
        const bool page = around == top || ::GetPropW(around, PageMark()) != nullptr;
        if (page) {
            if (HWND found = FirstUsable(around, window)) return found;
        }
        if (around == top) break;
    }
    return nullptr;
}

void MarkPage(HWND window) {
    if (window) ::SetPropW(window, PageMark(), reinterpret_cast<HANDLE>(1));
}

void Leave(HWND window, Leaving why, HWND preferred) noexcept {
    const HWND focus = ::GetFocus();
    if (!window || !focus) return;
    // A hidden window's focus may have gone to a window around it already: it still leaves.
    const bool within = Contains(window, focus) || (why == Leaving::Hidden && Contains(focus, window));
    if (!within) return;
    HWND target = Substitute(window, preferred);
    if (!target) {
        // No control can take it: the top-level window keeps it, which answers every key.
        const HWND top = ::GetAncestor(window, GA_ROOT);
        target = top != window && ::IsWindowVisible(top) ? top : nullptr;
    }
    auto& loans = Loans();
    // Focus lent into the window that leaves now waits where the focus goes.
    for (Loan& loan : loans) {
        if (Contains(window, loan.to)) loan.to = target;
    }
    std::erase_if(loans, [&](const Loan& loan) { return loan.from == window; });
    if (why == Leaving::Disabled && target) {
        try {
            loans.push_back({window, target});
        } catch (...) {
            // Without the record the control only does not get the focus back.
        }
    }
    ::SetFocus(target);
}

void Return(HWND window) noexcept {
    auto& loans = Loans();
    const auto loan = std::find_if(loans.begin(), loans.end(), [&](const Loan& l) { return l.from == window; });
    if (loan == loans.end()) return;
    const HWND sentTo = loan->to;
    loans.erase(loan);
    if (::GetFocus() == sentTo && CanHold(window)) ::SetFocus(window);
}

void Forget(HWND window) noexcept {
    std::erase_if(Loans(), [&](const Loan& loan) { return loan.from == window || loan.to == window; });
}

}  // namespace Vantorel::Ui::KeyboardFocus
