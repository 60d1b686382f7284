#pragma once
// Pixels read back from the screen (what Xvfb shows), for "this colour is inside this
// rectangle" checks and for PNG artefacts a person can look at.

#include <windows.h>

#include <string>
#include <vector>

#include "ui/graphics/Color.h"

namespace Vantorel::Fixture {

class ScreenPixels {
public:
    // A copy of the screen inside `screen` (screen pixels).
    explicit ScreenPixels(RECT screen);
    // What a window's client area holds after it painted what was pending, read from its own
    // device context: Wine hands a window's picture to the X server a little later, so the
    // screen may still show the previous one for a moment.
    explicit ScreenPixels(HWND window);
    [[nodiscard]] int Width() const { return width_; }
    [[nodiscard]] int Height() const { return height_; }
    // Relative to the captured rectangle's corner.
    [[nodiscard]] Ui::Rgba At(int x, int y) const;
    // How many pixels of the rectangle (relative) are within `tolerance` of the colour on
    // every channel, and how many it has.
    [[nodiscard]] std::pair<int, int> CountNear(RECT area, Ui::Rgba colour, int tolerance) const;
    // Writes a PNG (folders created); false when it could not.
    bool SavePng(const std::wstring& file) const;

private:
    void Capture(HDC source, RECT area);

    int width_ = 0, height_ = 0;
    std::vector<uint32_t> pixels_;  // 0x00RRGGBB, rows top-down
};

// T:\artifacts\ui (the build folder's artifacts\ui), created on first use.
[[nodiscard]] std::wstring ArtifactsFolder();

}  // namespace Vantorel::Fixture
