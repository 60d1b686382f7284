#include "ui/controls/LogBoxNode.h"

#include <commctrl.h>

#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {
namespace {

// The EDIT control breaks lines only at "\r\n".
std::wstring ToEditBreaks(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == L'\n' && (i == 0 || text[i - 1] != L'\r')) out += L'\r';
        out += text[i];
    }
    return out;
}

}  // namespace

LogBoxNode::LogBoxNode(TextStyle style, bool wrap, bool framed) : style_(style), wrap_(wrap), framed_(framed) {}

void LogBoxNode::SetText(std::wstring text) {
    text_ = ToEditBreaks(text);
    if (Hwnd()) ::SetWindowTextW(Hwnd(), text_.c_str());
}

void LogBoxNode::AppendLine(std::wstring_view line) {
    std::wstring added = text_.empty() ? ToEditBreaks(line) : L"\r\n" + ToEditBreaks(line);
    text_ += added;
    if (!Hwnd()) return;
    const int end = ::GetWindowTextLengthW(Hwnd());
    ::SendMessageW(Hwnd(), EM_SETSEL, end, end);
    ::SendMessageW(Hwnd(), EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(added.c_str()));
    ::SendMessageW(Hwnd(), EM_SCROLLCARET, 0, 0);
}

SizeF LogBoxNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    const float line = ctx.measurer.Measure(L"", style_, Infinity, false).h;
    return {80, line * 3 + 2 * Pad};
}

RectF LogBoxNode::WindowRect() const { return framed_ ? Bounds().Deflate(Thick(Pad)) : Bounds(); }

void LogBoxNode::Paint(Painter& painter) {
    if (!framed_) return;
    painter.Round(Bounds(), Radius, painter.Resolve(Fill()), painter.Colors().Border, 1);
}

HWND LogBoxNode::CreateHwnd(HWND parent, UINT id) {
    const DWORD style = WS_CHILD | WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL |
                        (wrap_ ? 0 : (WS_HSCROLL | ES_AUTOHSCROLL));
    HWND w = MakeWindow(WC_EDITW, text_.c_str(), style, parent, id);
    // The default limit of 30,000 characters would silently stop a long log.
    if (w) ::SendMessageW(w, EM_SETLIMITTEXT, 0, 0);
    return w;
}

void LogBoxNode::OnScaleChanged() {
    if (Hwnd()) ::SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(Fonts::Get(style_, Scale())), FALSE);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

HBRUSH LogBoxNode::OnCtlColor(HDC dc, UINT) {
    ::SetTextColor(dc, ToColorRef(AppTheme::Get(Key::Text)));
    ::SetBkColor(dc, ToColorRef(AppTheme::Get(background)));
    return AppTheme::Brush(background);
}

}  // namespace Vantorel::Ui
