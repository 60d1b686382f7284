#include "ui/controls/LogBoxNode.h"

#include <commctrl.h>

#include <algorithm>

#include "ui/controls/MessageParams.h"
#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"
#include "ui/graphics/Painter.h"
#include "ui/runtime/Dispatcher.h"

namespace Vantorel::Ui {

LogBoxNode::LogBoxNode(TextStyle style, bool wrap, bool framed, size_t maxLines)
    : style_(style), wrap_(wrap), framed_(framed), lines_(maxLines) {}

void LogBoxNode::SetText(std::wstring_view text) {
    lines_.Assign(text);
    ScheduleShow();
}

void LogBoxNode::AppendLine(std::wstring_view line) {
    lines_.Append(line);
    ScheduleShow();
}

void LogBoxNode::ScheduleShow() {
    if (!Hwnd() || showScheduled_) return;
    showScheduled_ = true;
    Dispatcher::Post([this, alive = Watched()] {
        if (!alive) return;
        showScheduled_ = false;
        ShowLines();
    });
}

bool LogBoxNode::ScrolledToEnd() const {
    SCROLLINFO si{};
    si.cbSize = sizeof(si);
    si.fMask = SIF_ALL;
    if (!::GetScrollInfo(Hwnd(), SB_VERT, &si) || si.nPage == 0) return true;  // everything shows
    return si.nPos + static_cast<int>(si.nPage) > si.nMax;
}

void LogBoxNode::ShowLines() {
    if (!Hwnd() || !lines_.HasChange()) return;
    HWND w = Hwnd();
    const bool atEnd = ScrolledToEnd();
    const auto firstVisible = static_cast<long>(::SendMessageW(w, EM_GETFIRSTVISIBLELINE, 0, 0));
    DWORD selStart = 0, selEnd = 0;
    ::SendMessageW(w, EM_GETSEL, reinterpret_cast<WPARAM>(&selStart), reinterpret_cast<LPARAM>(&selEnd));

    const LogLines::Change change = lines_.TakeChange();
    ::SendMessageW(w, WM_SETREDRAW, FALSE, 0);
    if (change.replaceAll) {
        ::SetWindowTextW(w, change.added.c_str());
        selStart = selEnd = 0;
    } else {
        if (change.droppedChars > 0) {
            ::SendMessageW(w, EM_SETSEL, 0, static_cast<LPARAM>(change.droppedChars));
            ::SendMessageW(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(L""));
        }
        if (!change.added.empty()) {
            const int end = ::GetWindowTextLengthW(w);
            ::SendMessageW(w, EM_SETSEL, end, end);
            ::SendMessageW(w, EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(change.added.c_str()));
        }
    }
    // The selection stays on its text (what was dropped above it moved it up).
    const auto shift = [&](DWORD at) { return static_cast<WPARAM>(at > change.droppedChars ? at - change.droppedChars : 0); };
    ::SendMessageW(w, EM_SETSEL, shift(selStart), static_cast<LPARAM>(shift(selEnd)));
    if (change.replaceAll && newestFirst) {
        ::SendMessageW(w, WM_VSCROLL, SB_TOP, 0);
    } else if (atEnd) {
        ::SendMessageW(w, WM_VSCROLL, SB_BOTTOM, 0);
    } else {
        const long wanted = std::max(0L, firstVisible - static_cast<long>(change.droppedLines));
        const auto now = static_cast<long>(::SendMessageW(w, EM_GETFIRSTVISIBLELINE, 0, 0));
        ::SendMessageW(w, EM_LINESCROLL, 0, wanted - now);
    }
    ::SendMessageW(w, WM_SETREDRAW, TRUE, 0);
    ::InvalidateRect(w, nullptr, TRUE);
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
    HWND w = MakeWindow(WC_EDITW, L"", style, parent, id);
    if (!w) return nullptr;
    // The default limit of 30,000 characters would silently stop a long log.
    ::SendMessageW(w, EM_SETLIMITTEXT, 0, 0);
    AppTheme::ApplyScrollBars(w);
    ::SetWindowTextW(w, lines_.Text().c_str());
    (void)lines_.TakeChange();  // a new window has the whole text
    ::SendMessageW(w, WM_VSCROLL, SB_BOTTOM, 0);
    return w;
}

void LogBoxNode::OnScaleChanged() {
    if (!Hwnd()) return;
    ::SendMessageW(Hwnd(), WM_SETFONT, reinterpret_cast<WPARAM>(Fonts::Get(style_, Scale())), FALSE);
    ::InvalidateRect(Hwnd(), nullptr, FALSE);
}

void LogBoxNode::OnThemeChanged() {
    if (!Hwnd()) return;
    AppTheme::ApplyScrollBars(Hwnd());
    ::InvalidateRect(Hwnd(), nullptr, TRUE);
}

LRESULT LogBoxNode::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    LRESULT result = ControlNode::WndProc(message, wParam, lParam);
    if (message == WM_GETDLGCODE && KeyAsked(lParam) == VK_TAB)
        result &= ~static_cast<LRESULT>(DLGC_WANTTAB | DLGC_WANTALLKEYS | DLGC_WANTMESSAGE);
    return result;
}

HBRUSH LogBoxNode::OnCtlColor(HDC dc, UINT) {
    ::SetTextColor(dc, ToColorRef(AppTheme::Get(Key::Text)));
    ::SetBkColor(dc, ToColorRef(AppTheme::Get(background)));
    return AppTheme::Brush(background);
}

}  // namespace Vantorel::Ui
