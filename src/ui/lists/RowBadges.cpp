#include "ui/lists/RowBadges.h"

#include "ui/graphics/BadgeLook.h"

namespace Vantorel::Ui {
namespace {

float BadgeWidth(ITextMeasurer& measurer, const RowBadge& badge) {
    return measurer.Measure(badge.text, BadgeLook::Font, Infinity, false).w + 2 * BadgeLook::PadX;
}

}  // namespace

float RowBadges::Paint(Painter& p, ITextMeasurer& measurer, const std::vector<RowBadge>& badges, float x, float y,
                       float right, Rgba background) {
    for (const RowBadge& badge : badges) {
        const float w = BadgeWidth(measurer, badge);
        if (x + w > right) break;
        const RectF box{x, y, w, Height};
        const Rgba fill = BadgeLook::Fill(badge.colour);
        p.Round(box, BadgeLook::Radius, fill);
        p.Text(badge.text, box, BadgeLook::Font, badge.colour, Over(fill, background),
               TextOptions{false, TextAlign::Center, true});
        x += w + Gap;
    }
    return x;
}

float RowBadges::Width(ITextMeasurer& measurer, const std::vector<RowBadge>& badges) {
    float width = 0;
    for (const RowBadge& badge : badges) width += BadgeWidth(measurer, badge) + Gap;
    return width;
}

}  // namespace Vantorel::Ui
