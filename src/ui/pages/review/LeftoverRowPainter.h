#pragma once
// One line of the review list: the tick, the kind's icon in its colour, the item's text
// (bold when the item surely belongs to the program, faded when it only has a similar name)
// over its reason line. Painted by the list; needs no window.

#include <string>

#include "ui/graphics/Painter.h"
#include "ui/pages/review/LeftoverModel.h"

namespace Vantorel::Ui {

struct LeftoverRowPainter {
    static constexpr float RowHeight = 40;
    // The check column: a click there ticks the row without selecting it.
    static constexpr float CheckColumn = 32;
    static constexpr const wchar_t* ColumnDefs = L"32,26,*";
    static constexpr TextStyle MainFont{12.5f, 400, false};
    static constexpr TextStyle ReasonFont{11, 400, false};

    // What a screen reader reads for the row: the item's text, then its reason line.
    [[nodiscard]] static std::wstring SpokenText(const LeftoverFacts& item);

    // `rect` is the row in its own DIPs, already filled with `background`.
    static void Paint(Painter& p, const LeftoverFacts& item, bool ticked, const RectF& rect, Rgba background);
};

}  // namespace Vantorel::Ui
