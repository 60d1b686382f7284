#pragma once
// A badge: a short label in its colour on a pill tinted with that colour. Shared by the kit's
// badge node and the list rows that paint their badges themselves, so the two stay alike.

#include <cstdint>

#include "ui/graphics/Color.h"
#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui {

struct BadgeLook {
    static constexpr float Radius = 6, PadX = 6;
    static constexpr TextStyle Font{10.5f, 600, false};
    static constexpr uint8_t FillAlpha = 42;

    [[nodiscard]] static constexpr Rgba Fill(Rgba colour) noexcept { return WithAlpha(colour, FillAlpha); }
};

}  // namespace Vantorel::Ui
