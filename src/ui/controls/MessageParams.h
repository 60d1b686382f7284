#pragma once
// Reading window-message parameters. Mouse coordinates are signed: a pointer left of or
// above a captured window has negative ones (windowsx.h would clash with core/base/Handles.h).

#include <windows.h>

namespace Vantorel::Ui {

[[nodiscard]] inline int XOf(LPARAM l) noexcept { return static_cast<short>(LOWORD(l)); }
[[nodiscard]] inline int YOf(LPARAM l) noexcept { return static_cast<short>(HIWORD(l)); }
[[nodiscard]] inline POINT PointOf(LPARAM l) noexcept { return {XOf(l), YOf(l)}; }
[[nodiscard]] inline bool KeyDown(int vk) noexcept { return (::GetKeyState(vk) & 0x8000) != 0; }
// The key a WM_GETDLGCODE asks about (its lParam), or 0 when it asks about no key press.
[[nodiscard]] inline UINT KeyAsked(LPARAM dlgCodeParam) noexcept {
    const auto* msg = reinterpret_cast<const MSG*>(dlgCodeParam);
    return msg && msg->message == WM_KEYDOWN ? static_cast<UINT>(msg->wParam) : 0;
}

}  // namespace Vantorel::Ui
