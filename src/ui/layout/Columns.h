#pragma once
// The columns of a list, shared by the list's header and its row painter so that captions
// and cells line up at every width: the header is a GridNode made with the same
// definitions ("34,40,*,90,96,104"), the row painter asks Columns for the cells of each row.
// Both size tracks by GridDefs::Solve. List columns are fixed or shares, never "Auto": a
// row painter has no content to measure once for all rows.
//
//   Columns columns(L"34,40,*,90,96,104", {12, 0, 12, 0});   // the header's side margins
//   list->paintRow = [&](Painter& p, int row, RowState, const RectF& rect) {
//       const auto cells = columns.Cells(rect);
//       p.Text(Name(row), cells[2], ...);
//   };

#include <string_view>
#include <vector>

#include "ui/graphics/Geometry.h"
#include "ui/layout/GridDefs.h"

namespace Vantorel::Ui {

class Columns {
public:
    // Throws std::invalid_argument for definitions GridDefs::Parse refuses and for "Auto".
    explicit Columns(std::wstring_view definitions, Thick padding = {});

    [[nodiscard]] const std::vector<TrackDef>& Tracks() const { return tracks_; }
    // The cells of a row: one rectangle per column, inside the padding, as high as the row.
    [[nodiscard]] std::vector<RectF> Cells(const RectF& row) const;

private:
    std::vector<TrackDef> tracks_;
    Thick padding_;
};

}  // namespace Vantorel::Ui
