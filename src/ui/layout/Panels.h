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

// A main part (column 0) and a side panel (column 1) side by side on `withSide`'s two
// tracks. Narrower than `sideFrom` (0: never) the side panel folds away and the main part
// takes the whole width; the owner may put it away too (a full-screen view). Decided at the
// final width (arrange), so a measure at another width cannot make it flip back and forth.
class SideFoldingNode : public GridNode {
public:
    SideFoldingNode(std::vector<TrackDef> withSide, float sideFrom);
    // The owner's own wish; the side panel shows when it is shown and not folded.
    void SetSideShown(bool shown);
    [[nodiscard]] bool Folded() const noexcept { return folded_; }

protected:
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;

private:
    void Apply();
    std::vector<TrackDef> withSide_;
    float sideFrom_;
    bool folded_ = false, shown_ = true;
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

// A row of up to three parts: `leading` and `trailing` take their width, `main` the rest.
// Where the row is too narrow for all three on one line, a part goes to a line of its own
// below, at the whole width (a wrapping text or a wrap panel there wraps):
// - Folds::Main: the main part moves down when it would get less than `mainKeep` (Unset: its
//   whole width, so a title is never cut while a line of its own would hold it); the trailing
//   part moves down as well, above it, when it does not fit beside the leading one.
// - Folds::Trailing: the trailing part moves down when the main part would get less than
//   `mainKeep` (the main part's own width never decides: its text may change under the
//   pointer without the row jumping).
// Any part may be null. Decided at the width the row has, never remembered.
class FoldingRowNode : public Node {
public:
    enum class Folds : unsigned char { Main, Trailing };
    FoldingRowNode(NodePtr leading, NodePtr main, NodePtr trailing, Folds folds, float mainKeep = Unset,
                   float lineSpacing = 4);
    const Folds folds;
    const float mainKeep, lineSpacing;

    // Whether the part shares the first line at `width` (for tests).
    struct Plan {
        bool mainBeside, trailingBeside;
    };
    [[nodiscard]] Plan PlanFor(float width) const;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;

private:
    // The parts below the first line at this plan, top to bottom.
    [[nodiscard]] std::vector<Node*> Folded(const Plan& plan) const;
    Node* leading_ = nullptr;
    Node* main_ = nullptr;
    Node* trailing_ = nullptr;
    float leadingWidth_ = 0, mainWidth_ = 0, trailingWidth_ = 0;  // on one line, unbounded
};

}  // namespace Vantorel::Ui
