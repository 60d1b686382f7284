#pragma once
// Nodes that place their children: stacks, grids with "Auto,*,120" tracks, and wrap panels.

#include <string_view>
#include <vector>

#include "ui/layout/GridDefs.h"
#include "ui/layout/Node.h"

namespace Vantorel::Ui {

enum class Orientation : unsigned char { Horizontal, Vertical };

// Children one after the other with a spacing between the visible ones; each gets the whole
// cross size (and aligns in it).
class StackNode : public Node {
public:
    StackNode(Orientation orientation, float spacing) : orientation(orientation), spacing(spacing) {}
    Orientation orientation;
    float spacing;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;
};

// Children in cells by their row and col (clamped to the tracks). Auto tracks take their
// content measured without limit; star tracks share what is left by their factors (or take
// their content when the space is unlimited); fixed tracks take their size. Children are
// measured at their final column width, so wrapping text in a star column gets its real
// height. No tracks on an axis means one star track.
class GridNode : public Node {
public:
    GridNode() = default;
    GridNode(std::vector<TrackDef> columns, std::vector<TrackDef> rows) : columns(std::move(columns)), rows(std::move(rows)) {}
    std::vector<TrackDef> columns, rows;

    // Final track sizes of the last arrange (for tests and headers that mirror a list's columns).
    [[nodiscard]] const std::vector<float>& ColumnWidths() const { return colSize_; }
    [[nodiscard]] const std::vector<float>& RowHeights() const { return rowSize_; }

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;

private:
    // Sizes every track for the space and measures each child in its cell; returns the
    // content size (star tracks counted by their content, not their share).
    SizeF Solve(SizeF space, LayoutCtx& ctx);
    std::vector<float> colSize_, rowSize_;
};

// Children left to right, breaking to a new line where the next one no longer fits.
class WrapNode : public Node {
public:
    explicit WrapNode(float spacing = 0, float lineSpacing = 0) : spacing(spacing), lineSpacing(lineSpacing) {}
    float spacing, lineSpacing;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;

private:
    struct Line {
        size_t first, last;  // children [first, last)
        float width, height;
    };
    std::vector<Line> Lines(float maxWidth) const;
};

}  // namespace Vantorel::Ui
