#pragma once
// The charts' hover repaint over a scanned tree, in a window on the display.

#include <optional>

#include "tools/disk/DiskNode.h"

namespace Vantorel::Bench {

struct HoverFigures {
    double TreemapMedianMs, TreemapWorstMs;
    double SunburstMedianMs, SunburstWorstMs;
    size_t Tiles, Segments, Hovers;
};

// Nothing without a display.
[[nodiscard]] std::optional<HoverFigures> MeasureHover(const Core::DiskNode& root);

}  // namespace Vantorel::Bench
