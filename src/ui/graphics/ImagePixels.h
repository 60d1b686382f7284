#pragma once
// A decoded picture as plain pixels (premultiplied BGRA, rows top-down). Decoded on any
// thread; the painter makes its GDI bitmap from it on the UI thread and keeps it beside.

#include <cstdint>
#include <memory>
#include <vector>

namespace Vantorel::Ui {

struct ImagePixels {
    int width = 0, height = 0;
    std::vector<uint32_t> bgra;  // width × height, premultiplied alpha
    // The painter's own drawing cache (a GDI bitmap at the last drawn size); UI thread only.
    mutable std::shared_ptr<void> drawCache;
};

}  // namespace Vantorel::Ui
