#pragma once
// The common base of the disk charts: a focusable custom control that shows the tree under a
// root node, down to a depth limit. The layout (pure, in TreemapLayout or SunburstLayout) is
// rebuilt only when marked dirty or resized; the picture of every tile or segment is painted
// into the control's cached bitmap only when the layout, the theme or the scale changes.
// Hover and selection are drawn over the cache: a hover change repaints only the areas of
// the old and the new hovered node, a selection change those of the old and the new
// selection, never the whole chart.
//
// Input goes through ChartInput; the events are raised on the UI thread, synchronously, last
// in the handler (a listener may replace the tree). Keys: Left/Right the previous or next
// sibling, Home/End the first or last, Down into the selection's first child, Up out to
// its parent, Enter activates.
//
// Screen readers see a chart named by its kind whose value is the folder it shows, holding
// the blocks of the selection's level (the selection and its siblings, what Left/Right
// walks; the top level while nothing is selected) as list items that read what the page
// says of them (`blockText`). They hear the selection move, and asked where the focus is,
// the chart answers with the selected block.

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/support/Event.h"
#include "tools/disk/DiskNode.h"
#include "ui/controls/CustomControl.h"
#include "ui/tools/ChartCanvas.h"
#include "ui/tools/ChartInput.h"

namespace Vantorel::Ui {

class DiskChartView : public CustomControl {
public:
    Core::Event<const Core::DiskNode*> SelectionChanged;  // a press (left or right) or a key
    Core::Event<const Core::DiskNode*> Activated;         // a double click or Enter
    Core::Event<const Core::DiskNode*> HoverChanged;      // the node under the pointer, or null
    // What a block says to screen readers (all that the page shows of it); unset: its name.
    std::function<std::wstring(const Core::DiskNode&)> blockText;

    [[nodiscard]] const Core::DiskNode* Root() const noexcept { return root_; }
    // The folder (or file) whose content is drawn; null draws only the background. Forgets
    // the hovered node (it may belong to a tree that is gone).
    void SetRoot(const Core::DiskNode* root);
    [[nodiscard]] const Core::DiskNode* Selected() const noexcept { return input_.Selected(); }
    void SetSelected(const Core::DiskNode* node);
    [[nodiscard]] const Core::DiskNode* Hovered() const noexcept { return input_.Hovered(); }
    [[nodiscard]] int DepthLimit() const noexcept { return depthLimit_; }
    void SetDepthLimit(int limit);
    // The tree under Root changed (a rescan, a deletion): the layout is rebuilt before it is
    // drawn or hit-tested again.
    void MarkLayoutDirty();
    [[nodiscard]] SizeF LastSize() const noexcept { return lastSize_; }

    // The node drawn at a point of the control (DIPs), or null; lays out first when needed.
    [[nodiscard]] const Core::DiskNode* NodeAt(PointF at);
    // How many times the layout was built (for tests and benchmarks).
    [[nodiscard]] int Layouts() const noexcept { return layouts_; }

protected:
    DiskChartView();

    // Lays out Root at `size` (Root may be null: nothing).
    virtual void Layout(SizeF size) = 0;
    // Everything that depends on neither hover nor selection, over the background.
    virtual void DrawStatic(ChartCanvas& canvas, bool dark) = 0;
    // The hovered node (if any) drawn lighter, then the selection outline (if any).
    virtual void DrawOverlay(ChartCanvas& canvas, bool dark) = 0;
    // What to repaint when the node's hover or selection look changes; nothing when it is
    // not drawn.
    [[nodiscard]] virtual std::optional<RectF> AreaOf(const Core::DiskNode* node) const = 0;
    [[nodiscard]] virtual const Core::DiskNode* HitTest(PointF at) const = 0;
    // What else shows the hovered node (the sunburst's centre disc), repainted on every
    // hover change.
    [[nodiscard]] virtual std::optional<RectF> HoverArea() const { return std::nullopt; }

    void PaintCached(Painter& painter, const RectF& box) final;
    void PaintOverlay(Painter& painter, const RectF& box) final;
    void OnPointerMove(PointF at) final;
    void OnPointerLeave() final;
    void OnPointerDown(PointF at, PointerButton button, int clicks) final;
    bool OnKey(UINT vk, bool ctrl, bool shift) final;
    void OnFocusChanged(bool focused) final;
    // A menu asked for by the keyboard opens on the selected block.
    [[nodiscard]] PointF ContextMenuAnchor() const final;
    [[nodiscard]] long AccessibleRole() const final;
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const final;

private:
    friend class ChartBlocks;
    void EnsureLayout(SizeF size);
    void RepaintAreaOf(const Core::DiskNode* node);
    // Repaints what changed, tells screen readers, then raises the events (last: a listener
    // may replace the tree).
    void Apply(const ChartInput::Effects& effects);
    // The blocks screen readers see, and the folder they lie in (null without a root).
    [[nodiscard]] const Core::DiskNode* LevelFolder() const;
    [[nodiscard]] std::vector<const Core::DiskNode*> Level() const;
    // A block's child id: its own while the tree stays as it is.
    [[nodiscard]] long BlockId(const Core::DiskNode* node) const;
    // Where a block is drawn, in the control's pixels; nothing when it is not drawn.
    [[nodiscard]] std::optional<RECT> BlockRect(const Core::DiskNode* node);
    // Screen readers hear the new selection (and, after a move to another level, that the
    // blocks changed).
    void TellSelection();

    const Core::DiskNode* root_ = nullptr;
    ChartInput input_;
    int depthLimit_ = 3;
    bool layoutDirty_ = true;
    SizeF lastSize_{};
    int layouts_ = 0;
    // Child ids by node, forgotten when the tree may have changed (its nodes may be gone).
    mutable std::unordered_map<const Core::DiskNode*, long> blockIds_;
    mutable long lastBlockId_ = 0;
    const Core::DiskNode* toldFolder_ = nullptr;  // compared, never read
    mutable std::shared_ptr<const AccessibleSource> accessible_;
};

}  // namespace Vantorel::Ui
