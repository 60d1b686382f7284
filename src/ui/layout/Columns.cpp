#include "ui/layout/Columns.h"

#include <stdexcept>

namespace Vantorel::Ui {

Columns::Columns(std::wstring_view definitions, Thick padding) : tracks_(GridDefs::Parse(definitions)), padding_(padding) {
    for (const TrackDef& track : tracks_) {
        if (track.kind == TrackKind::Auto) throw std::invalid_argument("A list column is a fixed size or a share, not Auto.");
    }
}

std::vector<RectF> Columns::Cells(const RectF& row) const {
    const RectF inner = row.Deflate(padding_);
    const std::vector<float> widths = GridDefs::Solve(tracks_, inner.w);
    std::vector<RectF> cells;
    cells.reserve(widths.size());
    float x = inner.x;
    for (float w : widths) {
        cells.push_back({x, inner.y, w, inner.h});
        x += w;
    }
    return cells;
}

}  // namespace Vantorel::Ui
