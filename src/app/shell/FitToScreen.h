#pragma once
// Where the main window goes when it first opens: shrunk (with its minimum size) to the work
// area of its screen and centred there. Pure, so the numbers are tested without a screen.

#include <optional>

namespace Vantorel {

struct WorkArea {
    int x = 0, y = 0, width = 0, height = 0;  // device pixels
};

struct FitRequest {
    float width = 0, height = 0;        // client size, device-independent pixels
    float minWidth = 0, minHeight = 0;  // minimum client size, device-independent pixels
    // What the frame and title bar add around the client area, device-independent pixels.
    float frameWidth = 16, frameHeight = 40;
    double scale = 1;                   // the screen's scaling factor
    bool normalState = true;            // neither maximised nor minimised
    WorkArea work;
};

struct WindowFit {
    float width = 0, height = 0, minWidth = 0, minHeight = 0;  // client, device-independent pixels
    int x = 0, y = 0, outerWidth = 0, outerHeight = 0;         // the frame's place and size, device pixels
};

// Nothing when the window is not in its normal state, the scale is not positive or the work
// area leaves no room for a client area; the window then keeps its size and place.
[[nodiscard]] std::optional<WindowFit> FitToScreen(const FitRequest& request);

}  // namespace Vantorel
