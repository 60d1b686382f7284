#include "ui/controls/Tooltips.h"

#include <commctrl.h>
#include <uxtheme.h>

#include <cmath>

#include "ui/graphics/AppTheme.h"
#include "ui/graphics/Fonts.h"

namespace Vantorel::Ui {

Tooltips::Tooltips(HWND owner, float scale) : owner_(owner) {
    tip_ = ::CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP,
                             CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, owner, nullptr,
                             ::GetModuleHandleW(nullptr), nullptr);
    if (tip_) ApplyTheme(scale);
}

Tooltips::~Tooltips() {
    if (tip_ && ::IsWindow(tip_)) ::DestroyWindow(tip_);
}

void Tooltips::ApplyTheme(float scale) {
    if (!tip_) return;
    // The visual style draws its own colours; without it TTM_SETTIP*COLOR is honoured.
    ::SetWindowTheme(tip_, L"", L"");
    ::SendMessageW(tip_, TTM_SETTIPBKCOLOR, ToColorRef(AppTheme::Get(Key::Surface)), 0);
    ::SendMessageW(tip_, TTM_SETTIPTEXTCOLOR, ToColorRef(AppTheme::Get(Key::Text)), 0);
    ::SendMessageW(tip_, WM_SETFONT, reinterpret_cast<WPARAM>(Fonts::Get(TextStyle{12}, scale)), FALSE);
    ::SendMessageW(tip_, TTM_SETMAXTIPWIDTH, 0, std::lround(420 * scale));
    const int pad = static_cast<int>(std::lround(4 * scale));
    RECT margin{pad * 2, pad, pad * 2, pad};
    ::SendMessageW(tip_, TTM_SETMARGIN, 0, reinterpret_cast<LPARAM>(&margin));
}

void Tooltips::Remove(const Tool& tool, UINT_PTR index) {
    TTTOOLINFOW info{};
    info.cbSize = sizeof(info);
    info.hwnd = owner_;
    info.uId = tool.window ? reinterpret_cast<UINT_PTR>(tool.window) : index;
    ::SendMessageW(tip_, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&info));
}

void Tooltips::Set(std::vector<Tool> tools) {
    if (!tip_ || tools == tools_) return;
    for (size_t i = 0; i < tools_.size(); ++i) Remove(tools_[i], i + 1);
    tools_ = std::move(tools);
    for (size_t i = 0; i < tools_.size(); ++i) {
        Tool& tool = tools_[i];
        TTTOOLINFOW info{};
        info.cbSize = sizeof(info);
        info.uFlags = tool.window ? TTF_IDISHWND : 0u;
        info.hwnd = owner_;
        info.uId = tool.window ? reinterpret_cast<UINT_PTR>(tool.window) : i + 1;
        info.rect = tool.rect;
        info.lpszText = tool.text.data();
        ::SendMessageW(tip_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&info));
    }
}

void Tooltips::Relay(HWND window, UINT message, WPARAM wParam, LPARAM lParam) const {
    if (!tip_ || tools_.empty()) return;
    MSG msg{window, message, wParam, lParam, static_cast<DWORD>(::GetMessageTime()), {}};
    ::GetCursorPos(&msg.pt);
    ::SendMessageW(tip_, TTM_RELAYEVENT, 0, reinterpret_cast<LPARAM>(&msg));
}

}  // namespace Vantorel::Ui
