#include "ui/layout/Panels.h"

#include <algorithm>

namespace Vantorel::Ui {

// ---- StackNode ----

SizeF StackNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    const bool vertical = orientation == Orientation::Vertical;
    const SizeF childAvail = vertical ? SizeF{avail.w, Infinity} : SizeF{Infinity, avail.h};
    float along = 0, across = 0;
    int shown = 0;
    for (const auto& child : Children()) {
        const SizeF d = child->DoMeasure(childAvail, ctx);
        if (!child->IsVisible()) continue;
        along += vertical ? d.h : d.w;
        across = std::max(across, vertical ? d.w : d.h);
        ++shown;
    }
    if (shown > 1) along += spacing * static_cast<float>(shown - 1);
    return vertical ? SizeF{across, along} : SizeF{along, across};
}

void StackNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    const bool vertical = orientation == Orientation::Vertical;
    float pos = vertical ? rect.y : rect.x;
    bool first = true;
    for (const auto& child : Children()) {
        if (!child->IsVisible()) {
            child->DoArrange({rect.x, rect.y, 0, 0}, ctx);
            continue;
        }
        if (!first) pos += spacing;
        first = false;
        const SizeF d = child->Desired();
        if (vertical) {
            child->DoArrange({rect.x, pos, rect.w, d.h}, ctx);
            pos += d.h;
        } else {
            child->DoArrange({pos, rect.y, d.w, rect.h}, ctx);
            pos += d.w;
        }
    }
}

// ---- GridNode ----

namespace {

std::vector<TrackDef> OrOneStar(const std::vector<TrackDef>& tracks) {
    return tracks.empty() ? std::vector<TrackDef>{TrackDef{TrackKind::Star, 1}} : tracks;
}

size_t Cell(int index, size_t count) {
    if (index < 0) return 0;
    return std::min(static_cast<size_t>(index), count - 1);
}

}  // namespace

SizeF GridNode::Solve(SizeF space, LayoutCtx& ctx) {
    const auto cols = OrOneStar(columns), rws = OrOneStar(rows);
    const size_t nc = cols.size(), nr = rws.size();
    std::vector<float> colW, colContent(nc, 0), rowH, rowContent(nr, 0);
    const auto& kids = Children();

    // Columns: auto ones by their unbounded content, then the shared rule (GridDefs::Solve);
    // with no width to share, stars take their content too.
    const bool finiteW = IsFinite(space.w);
    for (const auto& child : kids) {
        const size_t c = Cell(child->col, nc);
        if (cols[c].kind == TrackKind::Fixed) continue;
        if (cols[c].kind == TrackKind::Star && finiteW) continue;
        const SizeF d = child->DoMeasure({Infinity, Infinity}, ctx);
        colContent[c] = std::max(colContent[c], d.w);
    }
    colW = GridDefs::Solve(cols, finiteW ? space.w : 0, colContent);
    if (!finiteW) {
        for (size_t c = 0; c < nc; ++c) {
            if (cols[c].kind == TrackKind::Star) colW[c] = colContent[c];
        }
    }

    // Rows: children measured at their final column width; star rows last, at their share.
    const bool finiteH = IsFinite(space.h);
    for (const auto& child : kids) {
        const size_t c = Cell(child->col, nc), r = Cell(child->row, nr);
        if (rws[r].kind == TrackKind::Star && finiteH) continue;
        const float h = rws[r].kind == TrackKind::Fixed ? rws[r].value : Infinity;
        const SizeF d = child->DoMeasure({colW[c], h}, ctx);
        rowContent[r] = std::max(rowContent[r], d.h);
        if (finiteW && cols[c].kind == TrackKind::Star) colContent[c] = std::max(colContent[c], d.w);
    }
    rowH = GridDefs::Solve(rws, finiteH ? space.h : 0, rowContent);
    if (finiteH) {
        for (const auto& child : kids) {
            const size_t c = Cell(child->col, nc), r = Cell(child->row, nr);
            if (rws[r].kind != TrackKind::Star) continue;
            const SizeF d = child->DoMeasure({colW[c], rowH[r]}, ctx);
            rowContent[r] = std::max(rowContent[r], d.h);
            if (finiteW && cols[c].kind == TrackKind::Star) colContent[c] = std::max(colContent[c], d.w);
        }
    } else {
        for (size_t r = 0; r < nr; ++r) {
            if (rws[r].kind == TrackKind::Star) rowH[r] = rowContent[r];
        }
    }

    colSize_ = colW;
    rowSize_ = rowH;
    // The content size: star tracks report what their children need, not their share.
    SizeF content;
    for (size_t c = 0; c < nc; ++c) content.w += cols[c].kind == TrackKind::Star ? std::min(colW[c], colContent[c]) : colW[c];
    for (size_t r = 0; r < nr; ++r) content.h += rws[r].kind == TrackKind::Star ? std::min(rowH[r], rowContent[r]) : rowH[r];
    return content;
}

SizeF GridNode::MeasureCore(SizeF avail, LayoutCtx& ctx) { return Solve(avail, ctx); }

void GridNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    // Stars are resolved again for the final size; children whose cell did not change size
    // answer from their measure cache.
    Solve({rect.w, rect.h}, ctx);
    const auto cols = OrOneStar(columns), rws = OrOneStar(rows);
    std::vector<float> x(cols.size(), rect.x), y(rws.size(), rect.y);
    for (size_t c = 1; c < cols.size(); ++c) x[c] = x[c - 1] + colSize_[c - 1];
    for (size_t r = 1; r < rws.size(); ++r) y[r] = y[r - 1] + rowSize_[r - 1];
    for (const auto& child : Children()) {
        const size_t c = Cell(child->col, cols.size()), r = Cell(child->row, rws.size());
        child->DoArrange({x[c], y[r], colSize_[c], rowSize_[r]}, ctx);
    }
}

// ---- WrapNode ----

std::vector<WrapNode::Line> WrapNode::Lines(float maxWidth) const {
    std::vector<Line> lines;
    const auto& kids = Children();
    Line line{0, 0, 0, 0};
    bool empty = true;
    for (size_t i = 0; i < kids.size(); ++i) {
        if (!kids[i]->IsVisible()) {
            line.last = i + 1;
            continue;
        }
        const SizeF d = kids[i]->Desired();
        const float needed = empty ? d.w : line.width + spacing + d.w;
        if (!empty && needed > maxWidth + 0.01f) {
            lines.push_back(line);
            line = {i, i, 0, 0};
            empty = true;
        }
        line.width = empty ? d.w : line.width + spacing + d.w;
        line.height = std::max(line.height, d.h);
        line.last = i + 1;
        empty = false;
    }
    if (!empty || line.last > line.first) lines.push_back(line);
    return lines;
}

SizeF WrapNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    for (const auto& child : Children()) child->DoMeasure({avail.w, avail.h}, ctx);
    SizeF size;
    const auto lines = Lines(avail.w);
    for (size_t i = 0; i < lines.size(); ++i) {
        size.w = std::max(size.w, lines[i].width);
        size.h += lines[i].height + (i ? lineSpacing : 0);
    }
    return size;
}

void WrapNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    const auto& kids = Children();
    float y = rect.y;
    for (const Line& line : Lines(rect.w)) {
        float x = rect.x;
        bool first = true;
        for (size_t i = line.first; i < line.last; ++i) {
            if (!kids[i]->IsVisible()) {
                kids[i]->DoArrange({x, y, 0, 0}, ctx);
                continue;
            }
            if (!first) x += spacing;
            first = false;
            const SizeF d = kids[i]->Desired();
            kids[i]->DoArrange({x, y, d.w, line.height}, ctx);
            x += d.w;
        }
        y += line.height + lineSpacing;
    }
}

}  // namespace Vantorel::Ui
