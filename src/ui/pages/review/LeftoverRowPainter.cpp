#include "ui/pages/review/LeftoverRowPainter.h"

#include <algorithm>

#include "core/support/Text.h"
#include "ui/graphics/CheckBoxLook.h"
#include "ui/layout/Columns.h"

namespace Vantorel::Ui {

std::wstring LeftoverRowPainter::SpokenText(const LeftoverFacts& item) {
    std::wstring text = Core::Text::Shown(item.display);
    const std::wstring reason = LeftoverModel::ReasonLine(item.reason, item.program);
    if (!reason.empty()) text += L", " + reason;
    return text;
}

void LeftoverRowPainter::Paint(Painter& p, const LeftoverFacts& item, bool ticked, const RectF& rect, Rgba background) {
    static const Columns columns(ColumnDefs);
    const auto cells = columns.Cells(rect);
    const float middle = rect.y + rect.h / 2;

    CheckBoxLook::Paint(p, {cells[0].x + (cells[0].w - CheckBoxLook::Size) / 2, middle - CheckBoxLook::Size / 2,
                            CheckBoxLook::Size, CheckBoxLook::Size},
                        ticked ? CheckMark::Tick : CheckMark::None);

    const KindLook look = LeftoverModel::LookOf(item.kind, item.reason);
    p.Icon(look.icon, {cells[1].x + (cells[1].w - 16) / 2, middle - 8, 16, 16}, look.colour);

    // The two lines sit together in the middle of the row.
    const RectF text = cells[2];
    const float mainHeight = MainFont.size * 1.4f, reasonHeight = ReasonFont.size * 1.4f;
    const float top = middle - (mainHeight + reasonHeight) / 2;
    const RowEmphasis emphasis = LeftoverModel::EmphasisOf(item.certain);
    const float opacity = p.opacity;
    p.opacity = opacity * emphasis.opacity;
    p.Text(Core::Text::Shown(item.display), {text.x, top, std::max(0.0f, text.w - 8), mainHeight},
           TextStyle{MainFont.size, emphasis.weight, false}, p.Colors().Text, background);
    p.opacity = opacity;
    p.Text(LeftoverModel::ReasonLine(item.reason, item.program),
           {text.x, top + mainHeight, std::max(0.0f, text.w - 8), reasonHeight}, ReasonFont, p.Colors().SubText,
           background);
}

}  // namespace Vantorel::Ui
