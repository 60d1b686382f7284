#include "ui/layout/Panels.h"

#include <algorithm>
#include <cmath>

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

// ---- SideFoldingNode ----

SideFoldingNode::SideFoldingNode(std::vector<TrackDef> withSide, float sideFrom)
    : GridNode(withSide, {}), withSide_(std::move(withSide)), sideFrom_(sideFrom) {}

void SideFoldingNode::SetSideShown(bool shown) {
    if (shown == shown_) return;
    shown_ = shown;
    Apply();
    InvalidateLayout();
}

void SideFoldingNode::Apply() {
    const bool side = shown_ && !folded_;
    columns = side || withSide_.empty() ? withSide_ : std::vector<TrackDef>{withSide_[0], TrackDef{TrackKind::Fixed, 0}};
    if (Children().size() > 1) Children()[1]->SetVisible(side);
}

void SideFoldingNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    // Only a change of width across sideFrom touches the panel.
    const bool fold = rect.w < sideFrom_;
    if (fold != folded_) {
        folded_ = fold;
        Apply();
    }
    GridNode::ArrangeCore(rect, ctx);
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

// ---- FoldingRowNode ----

namespace {
bool Shown(const Node* part) { return part && part->IsVisible(); }
}  // namespace

FoldingRowNode::FoldingRowNode(NodePtr leading, NodePtr main, NodePtr trailing, Folds folds, float mainKeep,
                               float lineSpacing)
    : folds(folds), mainKeep(mainKeep), lineSpacing(lineSpacing) {
    if (leading) leading_ = Add(std::move(leading));
    if (main) main_ = Add(std::move(main));
    if (trailing) trailing_ = Add(std::move(trailing));
}

FoldingRowNode::Plan FoldingRowNode::PlanFor(float width) const {
    const float lead = Shown(leading_) ? leadingWidth_ : 0, trail = Shown(trailing_) ? trailingWidth_ : 0;
    const float keep = !Shown(main_) ? 0 : std::isnan(mainKeep) ? mainWidth_ : mainKeep;
    const float tolerance = 0.01f;
    if (!IsFinite(width) || lead + keep + trail <= width + tolerance) return {true, true};
    if (folds == Folds::Main) return {false, lead + trail <= width + tolerance};
    return {true, false};
}

std::vector<Node*> FoldingRowNode::Folded(const Plan& plan) const {
    std::vector<Node*> below;
    if (!plan.trailingBeside && Shown(trailing_)) below.push_back(trailing_);
    if (!plan.mainBeside && Shown(main_)) below.push_back(main_);
    return below;
}

SizeF FoldingRowNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    // Each part's width on one line decides the plan; the parts are measured again for the
    // room the plan gives them.
    const auto oneLine = [&](Node* part) { return part ? part->DoMeasure({Infinity, avail.h}, ctx).w : 0; };
    leadingWidth_ = oneLine(leading_);
    mainWidth_ = oneLine(main_);
    trailingWidth_ = oneLine(trailing_);
    const Plan plan = PlanFor(avail.w);
    const float lead = Shown(leading_) ? leadingWidth_ : 0;
    const float trail = plan.trailingBeside && Shown(trailing_) ? trailingWidth_ : 0;
    SizeF size{lead + trail, 0};
    if (Shown(leading_)) size.h = leading_->Desired().h;
    if (plan.trailingBeside && Shown(trailing_)) size.h = std::max(size.h, trailing_->Desired().h);
    if (plan.mainBeside && Shown(main_)) {
        const float room = IsFinite(avail.w) ? std::max(0.0f, avail.w - lead - trail) : Infinity;
        const SizeF d = main_->DoMeasure({room, avail.h}, ctx);
        size.w += std::min(mainWidth_, room);
        size.h = std::max(size.h, d.h);
    }
    for (Node* part : Folded(plan)) {
        const SizeF d = part->DoMeasure({avail.w, Infinity}, ctx);
        size.w = std::max(size.w, d.w);
        size.h += lineSpacing + d.h;
    }
    return size;
}

void FoldingRowNode::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    // Measured again for this width's plan (answered from the cache when the measure had it).
    const Plan plan = PlanFor(rect.w);
    const auto oneLine = [&](Node* part) { return part ? part->DoMeasure({Infinity, rect.h}, ctx).h : 0; };
    const float lead = Shown(leading_) ? leadingWidth_ : 0;
    const float trail = plan.trailingBeside && Shown(trailing_) ? trailingWidth_ : 0;
    const float room = std::max(0.0f, rect.w - lead - trail);
    float line = oneLine(leading_);
    if (plan.trailingBeside) line = std::max(line, oneLine(trailing_));
    if (plan.mainBeside && main_) line = std::max(line, main_->DoMeasure({room, rect.h}, ctx).h);
    if (leading_) leading_->DoArrange({rect.x, rect.y, lead, line}, ctx);
    if (trailing_ && plan.trailingBeside) trailing_->DoArrange({rect.Right() - trail, rect.y, trail, line}, ctx);
    if (main_ && plan.mainBeside) main_->DoArrange({rect.x + lead, rect.y, room, line}, ctx);
    float y = rect.y + line;
    for (Node* part : Folded(plan)) {
        const float height = part->DoMeasure({rect.w, Infinity}, ctx).h;
        y += lineSpacing;
        part->DoArrange({rect.x, y, rect.w, height}, ctx);
        y += height;
    }
}

}  // namespace Vantorel::Ui
