#pragma once
// What pointer and key input mean to a disk chart, apart from any window: which node is
// hovered and which selected, and which events the chart raises. The view hit-tests, feeds
// the node found here and acts on the effects; the rules are tested without a display.
//
// A press of the left button selects, a second press of a double click activates (and
// selects nothing); a right press selects too, so a context menu acts on what it points at;
// a press on an already selected node reports the selection again. Keys move the selection
// through the tree shown: Previous/Next among siblings, First/Last sibling, Into the first
// child, Out to the parent (never above the shown node's children), Activate the selection.

#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui {

enum class ChartButton : unsigned char { Left, Right, Middle };
enum class ChartKey : unsigned char { Previous, Next, First, Last, Into, Out, Activate };

class ChartInput {
public:
    struct Effects {
        bool HoverChanged = false;                     // raise HoverChanged(Hovered())
        bool SelectionChanged = false;                 // raise SelectionChanged(Selected())
        const Core::DiskNode* Activated = nullptr;     // raise Activated(this)
        const Core::DiskNode* OldHovered = nullptr;    // to repaint when the hover moved
        const Core::DiskNode* OldSelected = nullptr;   // to repaint when the selection moved
        bool SelectionMoved = false;                   // Selected() is another node than before
    };

    [[nodiscard]] const Core::DiskNode* Hovered() const noexcept { return hovered_; }
    [[nodiscard]] const Core::DiskNode* Selected() const noexcept { return selected_; }

    // The owner's choice: no event.
    void Select(const Core::DiskNode* node) noexcept { selected_ = node; }
    // A new tree or root: whatever the pointer was over is gone (no event).
    void ForgetHover() noexcept { hovered_ = nullptr; }

    // `hit`: the node under the pointer, or null.
    Effects Move(const Core::DiskNode* hit) noexcept;
    Effects Leave() noexcept;
    // clicks: 2 or more for the second press of a double click.
    Effects Press(const Core::DiskNode* hit, ChartButton button, int clicks) noexcept;
    // `root`: the node the chart shows; keys move within its descendants of non-zero size
    // (the ones a chart draws).
    Effects Key(ChartKey key, const Core::DiskNode* root) noexcept;

private:
    Effects SelectNode(const Core::DiskNode* node) noexcept;

    const Core::DiskNode* hovered_ = nullptr;
    const Core::DiskNode* selected_ = nullptr;
};

}  // namespace Vantorel::Ui
