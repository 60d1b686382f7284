#include "ui/controls/ButtonNode.h"

#include <oleacc.h>

#include <commctrl.h>

#include "ui/graphics/GdiPainter.h"

namespace Vantorel::Ui {

ButtonNode::ButtonNode(const wchar_t* textOrNull, std::wstring icon, BtnClass cls, std::function<void()> action,
                       float height)
    : padding(textOrNull ? TextPadding : IconOnlyPadding),
      onClick(std::move(action)),
      text_(textOrNull ? textOrNull : L""),
      icon_(std::move(icon)),
      cls_(cls) {
    this->height = height;
}

void ButtonNode::SetText(std::wstring text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), SpokenName().c_str());
    InvalidateLayout();
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void ButtonNode::SetIcon(std::wstring icon) {
    if (icon == icon_) return;
    icon_ = std::move(icon);
    InvalidateLayout();
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void ButtonNode::SetClass(BtnClass cls) {
    cls_ = cls;
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void ButtonNode::SetPressed(bool pressed) {
    if (pressed == pressed_) return;
    pressed_ = pressed;
    RaiseAccessibleEvent(Hwnd(), EVENT_OBJECT_STATECHANGE);
}

std::wstring ButtonNode::SpokenName() const {
    if (!accessibleName.empty()) return accessibleName;
    // An icon-only button has no drawn text; the screen reader reads its tooltip instead.
    return text_.empty() ? tooltip : text_;
}

long ButtonNode::SpokenRole() const { return ROLE_SYSTEM_PUSHBUTTON; }

long ButtonNode::SpokenState() const { return pressed_ ? STATE_SYSTEM_PRESSED : 0; }

SizeF ButtonNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    textWidth_ = text_.empty() ? 0 : ctx.measurer.Measure(text_, Font, Infinity, false).w;
    float content = textWidth_;
    if (!icon_.empty()) content += IconSize + (text_.empty() ? 0 : Gap);
    return {content + 2 * padding, IsSet(height) ? height : 0};
}

HWND ButtonNode::CreateHwnd(HWND parent, UINT id) {
    return MakeWindow(WC_BUTTONW, SpokenName().c_str(), WS_CHILD | WS_TABSTOP | BS_PUSHBUTTON, parent, id);
}

void ButtonNode::Run() {
    // A copy: the action may destroy this button (a page rebuilding its body).
    if (auto action = onClick) action();
}

void ButtonNode::Click() {
    if (Hwnd()) ::SendMessageW(Hwnd(), BM_CLICK, 0, 0);
    else if (IsEnabled()) Run();
}

bool ButtonNode::OnCommand(UINT code) {
    if (code != BN_CLICKED) return false;
    Run();
    return true;
}

LRESULT ButtonNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETCURSOR && LOWORD(lParam) == HTCLIENT) {
        ::SetCursor(::LoadCursorW(nullptr, IDC_HAND));
        return TRUE;
    }
    return CustomDrawnButton::WndProc(message, wParam, lParam);
}

void ButtonNode::Draw(HDC dc, UINT itemState) {
    const LRESULT state = ::SendMessageW(Hwnd(), BM_GETSTATE, 0, 0);
    const ButtonState look{hover || (itemState & CDIS_HOT) != 0,
                           (state & BST_PUSHED) != 0 || (itemState & CDIS_SELECTED) != 0, !IsEnabled()};
    const bool focusRing = (itemState & CDIS_FOCUS) != 0 && ShowFocusCue();
    PaintBuffered(dc, [&](GdiPainter& p) {
        const ButtonLook l = LookOf(cls_, look);
        p.opacity = l.opacity;
        const RectF b = Bounds();
        const Rgba fill = p.Resolve(l.background);
        p.Round(b, Radius, fill, p.Resolve(l.border), l.borderWidth);
        if (focusRing) p.Round(b, Radius, {}, p.Resolve(Ink::K(Key::Text)), 1.5f);

        const Rgba under = Over(WithAlpha(fill, static_cast<uint8_t>(fill.a * l.opacity)), Backdrop(p.Colors()));
        const Rgba fg = p.Resolve(l.foreground);
        float content = textWidth_;
        if (!icon_.empty()) content += IconSize + (text_.empty() ? 0 : Gap);
        float x = contentAlign == Align::Start ? b.x + padding : b.x + (b.w - content) / 2;
        if (!icon_.empty()) {
            p.Icon(icon_, {x, b.y + (b.h - IconSize) / 2, IconSize, IconSize}, fg);
            x += IconSize + Gap;
        }
        if (!text_.empty()) {
            const float right = b.Right() - padding;
            p.Text(text_, {x, b.y, std::max(0.0f, std::min(textWidth_, right - x)), b.h}, Font, fg, under);
        }
    });
}

}  // namespace Vantorel::Ui
