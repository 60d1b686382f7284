#pragma once
// A node whose window is a Surface of its own that shows a tree the node does not paint:
// the base of scroll viewers (the content scrolls) and of deck pages (a page stays realized
// while hidden). The nested surface lays the tree out at its own size after each move, and
// paints what lies behind the node in the outer surface under it.

#include <memory>

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class Surface;

class NestedSurfaceNode : public ControlNode {
public:
    ~NestedSurfaceNode() override;

    // The nested surface while the node is realized, else null.
    [[nodiscard]] Surface* Inner() const { return inner_.get(); }
    [[nodiscard]] bool PaintsChildren() const override { return false; }
    void Realize(NodeHost& host) override;
    void Unrealize() noexcept override;
    void OnScaleChanged() override;
    void OnThemeChanged() override;

protected:
    explicit NestedSurfaceNode(bool scrollable);
    // The tree the nested surface shows.
    [[nodiscard]] virtual Node* Shown() const = 0;
    HWND CreateHwnd(HWND parent, UINT id) override;
    // The nested surface says what it shows (its tree's painted texts, named by its root).
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override { return {}; }
    // Without a window (a tree built for a test) the shown tree is laid out here, in the
    // coordinates the nested surface would give it.
    void ArrangeShown(RectF rect, LayoutCtx& ctx);

private:
    bool scrollable_;
    std::unique_ptr<Surface> inner_;
};

}  // namespace Vantorel::Ui
