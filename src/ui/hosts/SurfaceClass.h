#pragma once
// What the parts of Surface share privately: its window class, messages and timers.

#include <windows.h>

namespace Vantorel::Ui {

inline constexpr const wchar_t* SurfaceClassName = L"Vantorel.Surface";
// Posted once per burst of layout requests.
inline constexpr UINT SurfaceLayoutMessage = WM_APP + 0x40;
// Posted once per burst of changes screen readers are told of.
inline constexpr UINT SurfaceAnnounceMessage = WM_APP + 0x41;
inline constexpr UINT_PTR SurfaceAnimationTimer = 1;
// Between two frames of an animation (an indeterminate progress bar): the pace of the system's
// own marquee bars. Every frame is a timer message and a paint on the UI thread for as long as
// the work it shows runs.
inline constexpr UINT AnimationFrameMs = 30;

}  // namespace Vantorel::Ui
