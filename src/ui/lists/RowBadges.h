#pragma once
// The badges a painted list row or card shows in a line (an architecture, "SYSTEM",
// "INSTALLED"), each a label in its colour on a pill of that colour, like the kit's badge
// node. Portable: widths through a text measurer.

#include <string>
#include <vector>

#include "ui/graphics/Color.h"
#include "ui/graphics/Painter.h"
#include "ui/graphics/TextMeasure.h"

namespace Vantorel::Ui {

struct RowBadge {
    std::wstring text;
    Rgba colour;
    bool operator==(const RowBadge&) const = default;
};

struct RowBadges {
    static constexpr float Height = 16, Gap = 4;
    // Paints the badges from `x` on, leaving out those that would pass `right`; gives the x
    // after the last one painted.
    static float Paint(Painter& painter, ITextMeasurer& measurer, const std::vector<RowBadge>& badges, float x,
                       float y, float right, Rgba background);
    // How wide Paint would make them, gaps included.
    [[nodiscard]] static float Width(ITextMeasurer& measurer, const std::vector<RowBadge>& badges);
};

}  // namespace Vantorel::Ui
