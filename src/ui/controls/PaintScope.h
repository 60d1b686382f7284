#pragma once
// BeginPaint and EndPaint for one WM_PAINT. EndPaint on every way out: without it, Windows
// (and Wine) send WM_PAINT again and again, starving every timer of the thread.

#include <windows.h>

namespace Vantorel::Ui {

class PaintScope {
public:
    explicit PaintScope(HWND window) noexcept : window_(window), dc_(::BeginPaint(window, &paint_)) {}
    PaintScope(const PaintScope&) = delete;
    PaintScope& operator=(const PaintScope&) = delete;
    ~PaintScope() { ::EndPaint(window_, &paint_); }

    [[nodiscard]] HDC Dc() const noexcept { return dc_; }
    // The part of the client area to paint.
    [[nodiscard]] const RECT& Area() const noexcept { return paint_.rcPaint; }

private:
    HWND window_;
    PAINTSTRUCT paint_{};
    HDC dc_;
};

}  // namespace Vantorel::Ui
