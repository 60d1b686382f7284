#include "ui/controls/CheckNode.h"

#include <oleacc.h>

#include <commctrl.h>

#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {
namespace {

WPARAM ToButtonState(CheckState s) {
    return s == CheckState::Checked ? BST_CHECKED : s == CheckState::Indeterminate ? BST_INDETERMINATE : BST_UNCHECKED;
}

CheckState FromButtonState(LRESULT s) {
    if (s & BST_INDETERMINATE) return CheckState::Indeterminate;
    return (s & BST_CHECKED) ? CheckState::Checked : CheckState::Unchecked;
}

}  // namespace

CheckNode::CheckNode(std::wstring text, bool threeState) : text_(std::move(text)), threeState_(threeState) {}

void CheckNode::SetText(std::wstring text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), text_.c_str());
    InvalidateLayout();
}

void CheckNode::SetState(CheckState state) {
    if (state == CheckState::Indeterminate && !threeState_) state = CheckState::Unchecked;
    if (state == state_) return;
    state_ = state;
    if (Hwnd()) {
        ::SendMessageW(Hwnd(), BM_SETCHECK, ToButtonState(state_), 0);
        ::InvalidateRect(Hwnd(), nullptr, FALSE);
        RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE);
    }
}

CheckState CheckNode::Next() const {
    switch (state_) {
        case CheckState::Unchecked: return CheckState::Checked;
        case CheckState::Checked: return threeState_ ? CheckState::Indeterminate : CheckState::Unchecked;
        case CheckState::Indeterminate: return CheckState::Unchecked;
    }
    return CheckState::Unchecked;
}

void CheckNode::Click() {
    if (Hwnd()) {
        ::SendMessageW(Hwnd(), BM_CLICK, 0, 0);
    } else if (IsEnabled()) {
        state_ = Next();
        if (auto changed = onChanged) changed(state_);
    }
}

long CheckNode::SpokenRole() const { return ROLE_SYSTEM_CHECKBUTTON; }

long CheckNode::SpokenState() const {
    switch (state_) {
        case CheckState::Checked: return STATE_SYSTEM_CHECKED;
        case CheckState::Indeterminate: return STATE_SYSTEM_MIXED;
        case CheckState::Unchecked: break;
    }
    return 0;
}

SizeF CheckNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    float w = BoxSize, h = BoxSize + 6;
    if (!text_.empty()) {
        const SizeF t = ctx.measurer.Measure(text_, Font, std::max(0.0f, avail.w - BoxSize - Gap), false);
        w += Gap + t.w;
        h = std::max(h, t.h + 4);
    }
    return {w, h};
}

HWND CheckNode::CreateHwnd(HWND parent, UINT id) {
    HWND w = MakeWindow(WC_BUTTONW, text_.c_str(), WS_CHILD | WS_TABSTOP | (threeState_ ? BS_AUTO3STATE : BS_AUTOCHECKBOX), parent, id);
    if (w) ::SendMessageW(w, BM_SETCHECK, ToButtonState(state_), 0);
    return w;
}

bool CheckNode::OnCommand(UINT code) {
    if (code != BN_CLICKED) return false;
    state_ = FromButtonState(::SendMessageW(Hwnd(), BM_GETCHECK, 0, 0));
    if (!threeState_ && state_ == CheckState::Indeterminate) state_ = CheckState::Unchecked;
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE);
    if (auto changed = onChanged) changed(state_);
    return true;
}

void CheckNode::Draw(HDC dc, UINT itemState) {
    const LRESULT pushed = ::SendMessageW(Hwnd(), BM_GETSTATE, 0, 0) & BST_PUSHED;
    const bool hot = hover || (itemState & CDIS_HOT) != 0;
    const bool focusRing = (itemState & CDIS_FOCUS) != 0 && ShowFocusCue();
    PaintBuffered(dc, [&](GdiPainter& p) {
        if (!IsEnabled()) p.opacity = 0.5f;
        const RectF b = Bounds();
        const RectF box{b.x, b.y + (b.h - BoxSize) / 2, BoxSize, BoxSize};
        const CheckMark mark = state_ == CheckState::Checked         ? CheckMark::Tick
                               : state_ == CheckState::Indeterminate ? CheckMark::Dash
                                                                     : CheckMark::None;
        CheckBoxLook::Paint(p, box, mark, hot, pushed != 0);
        if (focusRing) p.Round(box.Inflate(Thick(2)), Radius + 2, {}, p.Resolve(Ink::K(Key::Text)), 1.5f);
        if (!text_.empty()) {
            const float x = box.Right() + Gap;
            p.Text(text_, {x, b.y, std::max(0.0f, b.Right() - x), b.h}, Font, p.Resolve(Ink::K(Key::Text)),
                   Backdrop(p.Colors()));
        }
    });
}

}  // namespace Vantorel::Ui
