#include "ui/controls/EditNode.h"

#include <commctrl.h>


#include "core/base/Handles.h"
#include "ui/controls/MessageParams.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {

EditNode::EditNode(std::wstring placeholder, std::wstring text)
    : text_(std::move(text)), placeholder_(std::move(placeholder)) {
    height = DefaultHeight;
}

void EditNode::SetText(std::wstring text) {
    if (text == text_) return;
    text_ = std::move(text);
    if (Hwnd()) {
        settingText_ = true;
        ::SetWindowTextW(Hwnd(), text_.c_str());
        settingText_ = false;
    }
}

void EditNode::SetPlaceholder(std::wstring placeholder) {
    placeholder_ = std::move(placeholder);
    if (Hwnd()) ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

namespace {

class NamedByPlaceholder final : public AccessibleSource {
public:
    explicit NamedByPlaceholder(const EditNode& edit) : edit_(edit) {}
    [[nodiscard]] std::optional<std::wstring> Name() const override {
        if (!edit_.accessibleName.empty()) return edit_.accessibleName;
        if (edit_.Placeholder().empty()) return std::nullopt;
        return edit_.Placeholder();
    }

private:
    const EditNode& edit_;
};

}  // namespace

std::weak_ptr<const AccessibleSource> EditNode::Accessible() const {
    if (!accessible_) accessible_ = std::make_shared<NamedByPlaceholder>(*this);
    return accessible_;
}

Ink EditNode::Fill() const { return Ink::K(IsEnabled() ? Key::Input : Key::SurfaceAlt); }

SizeF EditNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    lineHeight_ = ctx.measurer.Measure(L"", style, Infinity, false).h;
    return {2 * PadX + 40, std::max(lineHeight_ + 8, DefaultHeight)};
}

RectF EditNode::WindowRect() const {
    const RectF b = Bounds();
    const float h = std::min(lineHeight_ + 2, std::max(0.0f, b.h - 2));
    return {b.x + PadX, b.y + (b.h - h) / 2, std::max(0.0f, b.w - 2 * PadX), h};
}

void EditNode::Paint(Painter& painter) {
    const Palette& pal = painter.Colors();
    const Rgba border = focused_ ? Colors::Accent : hover ? pal.BorderHover() : pal.Border;
    const float saved = painter.opacity;
    if (!IsEnabled()) painter.opacity *= 0.5f;
    painter.Round(Bounds(), Radius, painter.Resolve(Fill()), border, focused_ ? 1.5f : 1.0f);
    painter.opacity = saved;
}

HWND EditNode::CreateHwnd(HWND parent, UINT id) {
    HWND w = MakeWindow(WC_EDITW, text_.c_str(), WS_CHILD | WS_TABSTOP | ES_AUTOHSCROLL | (readOnly ? ES_READONLY : 0), parent, id);
    return w;
}

void EditNode::OnScaleChanged() {
    if (!Hwnd()) return;
    ::SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(Fonts::Get(style, Scale())), FALSE);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
    // The frame gives the padding; the placeholder is drawn at the same left edge.
    ::SendMessageW(Hwnd(), EM_SETMARGINS, EC_LEFTMARGIN | EC_RIGHTMARGIN, 0);
}

bool EditNode::OnCommand(UINT code) {
    switch (code) {
        case EN_CHANGE: {
            const int length = ::GetWindowTextLengthW(Hwnd());
            std::wstring text(static_cast<size_t>(length) + 1, L'\0');
            ::GetWindowTextW(Hwnd(), text.data(), length + 1);
            text.resize(static_cast<size_t>(length));
            const bool wasEmpty = text_.empty();
            text_ = std::move(text);
            if (wasEmpty != text_.empty()) ::InvalidateRect(Hwnd(), nullptr, TRUE);
            if (!settingText_) {
                if (auto changed = onChanged) changed(text_);
            }
            return true;
        }
        case EN_SETFOCUS:
        case EN_KILLFOCUS:
            focused_ = code == EN_SETFOCUS;
            Invalidate();
            if (focused_) {
                if (ControlHost* host = HostWindow()) host->ScrollIntoView(*this);
            }
            return true;
        default: return false;
    }
}

HBRUSH EditNode::OnCtlColor(HDC dc, UINT) {
    const Key bg = IsEnabled() ? Key::Input : Key::SurfaceAlt;
    ::SetTextColor(dc, ToColorRef(AppTheme::Get(IsEnabled() ? Key::Text : Key::SubText)));
    ::SetBkColor(dc, ToColorRef(AppTheme::Get(bg)));
    return AppTheme::Brush(bg);
}

void EditNode::PaintPlaceholder() {
    if (!text_.empty() || placeholder_.empty() || !Hwnd()) return;
    const Core::WindowDc dc(Hwnd());
    if (!dc.get()) return;
    // The caret comes back on every way out, as the DC and its font do.
    struct HiddenCaret {
        explicit HiddenCaret(HWND window) : window(window) { ::HideCaret(window); }
        HiddenCaret(const HiddenCaret&) = delete;
        HiddenCaret& operator=(const HiddenCaret&) = delete;
        ~HiddenCaret() { ::ShowCaret(window); }
        HWND window;
    } caret(Hwnd());
    RECT rc{};
    ::GetClientRect(Hwnd(), &rc);
    const Core::SelectedObject font(dc.get(), Fonts::Get(style, Scale()));
    ::SetTextColor(dc.get(), ToColorRef(Over(AppTheme::Get(Key::SubText), AppTheme::Get(Key::Input))));
    ::SetBkMode(dc.get(), TRANSPARENT);
    ::DrawTextW(dc.get(), placeholder_.c_str(), static_cast<int>(placeholder_.size()), &rc,
                DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

LRESULT EditNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            const LRESULT r = DefProc(message, wParam, lParam);
            PaintPlaceholder();
            return r;
        }
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE: TrackHover(message); break;
        case WM_GETDLGCODE: {
            const UINT key = KeyAsked(lParam);
            if ((key == VK_RETURN && wantsEnter) || (key == VK_ESCAPE && wantsEscape))
                return DLGC_WANTMESSAGE | DefProc(message, wParam, lParam);
            break;
        }
        case WM_CHAR:
            // Handled on key down; a single-line edit would only beep at them.
            if ((wParam == L'\r' && wantsEnter) || (wParam == 0x1B && wantsEscape)) return 0;
            break;
        case WM_KEYDOWN:
            if (onKey) {
                auto handler = onKey;
                if (handler(static_cast<UINT>(wParam))) return 0;
            }
            break;
        default: break;
    }
    return DefProc(message, wParam, lParam);
}

}  // namespace Vantorel::Ui
