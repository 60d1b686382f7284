#pragma once
// The one off-screen picture everything is painted into before a single BitBlt puts it on
// the screen: surfaces, controls, list rows and the custom controls' cached pictures. A
// 32-bit top-down DIB kept selected into its own memory DC, so GDI, GDI+ and the pixels
// all reach the same memory. It grows to the largest size asked for and never shrinks:
// a new DIB per paint costs more than the paint under Wine.
//
// UI thread (or one thread per buffer); not copyable, movable.

#include <windows.h>

#include <cstdint>

#include "core/base/Handles.h"

namespace Vantorel::Ui {

// A 32-bit top-down DIB of w × h pixels; *bits gets its memory (may be null). Empty on failure.
[[nodiscard]] Core::UniqueBitmap MakeDib32(int w, int h, void** bits = nullptr);

class BackBuffer {
public:
    BackBuffer() = default;
    BackBuffer(BackBuffer&& other) noexcept;
    BackBuffer& operator=(BackBuffer&& other) noexcept;
    BackBuffer(const BackBuffer&) = delete;
    BackBuffer& operator=(const BackBuffer&) = delete;
    ~BackBuffer();

    // Makes the buffer at least w × h pixels (keeping its size when it is large enough);
    // false when GDI refused, and nothing should be painted then.
    [[nodiscard]] bool Fit(int w, int h);
    // Gives the memory back (a control that will not paint again soon).
    void Release() noexcept;

    [[nodiscard]] HDC Dc() const noexcept { return dc_.get(); }
    [[nodiscard]] SIZE Size() const noexcept { return size_; }
    // Pixels as 0xAARRGGBB, row by row from the top; Size().cx per row.
    [[nodiscard]] std::uint32_t* Pixels() const noexcept { return pixels_; }
    // Copies `area` of the buffer (its own pixel coordinates) to `target` at `at`.
    void CopyTo(HDC target, POINT at, const RECT& area) const noexcept;

private:
    Core::UniqueDc dc_;
    Core::UniqueBitmap bitmap_;
    HGDIOBJ original_ = nullptr;  // the DC's own bitmap, put back before the DIB is deleted
    std::uint32_t* pixels_ = nullptr;
    SIZE size_{0, 0};
};

}  // namespace Vantorel::Ui
