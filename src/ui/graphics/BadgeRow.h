#pragma once
// A row of badges painted in the badge look (BadgeLook) from left to right; the ones that no
// longer fit before `right` are left out. For the rows and cards that paint their badges
// themselves; any badge type with `text` and `colour` will do.

#include <vector>

#include "ui/graphics/BadgeLook.h"
#include "ui/graphics/Painter.h"

namespace Vantorel::Ui::BadgeRow {

// Returns the x after the last badge painted.
template <class B>
float Paint(Painter& p, ITextMeasurer& measurer, const std::vector<B>& badges, RectF line, float gap, Rgba background) {
    float x = line.x;
    for (const B& badge : badges) {
        const float w = measurer.Measure(badge.text, BadgeLook::Font, Infinity, false).w + 2 * BadgeLook::PadX;
        if (x + w > line.x + line.w) break;
        const RectF box{x, line.y, w, line.h};
        const Rgba fill = BadgeLook::Fill(badge.colour);
        p.Round(box, BadgeLook::Radius, fill);
        p.Text(badge.text, box, BadgeLook::Font, badge.colour, Over(fill, background),
               TextOptions{false, TextAlign::Center, true});
        x += w + gap;
    }
    return x;
}

}  // namespace Vantorel::Ui::BadgeRow
