#pragma once
// A scroll viewer: its content lives in a nested scrollable Surface (a child window with a
// vertical scroll bar, dark where the theme asks), measured with unlimited height. The node
// is as high as its slot, or — when not stretched — as its content up to maxH ("at most 200
// high"). The node owns its content.

#include "ui/hosts/NestedSurfaceNode.h"

namespace Vantorel::Ui {

class ScrollNode : public NestedSurfaceNode {
public:
    explicit ScrollNode(NodePtr content);
    ~ScrollNode() override;

    [[nodiscard]] Node* Content() const { return Children().empty() ? nullptr : Children().front().get(); }

protected:
    [[nodiscard]] Node* Shown() const override { return Content(); }
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override { ArrangeShown(rect, ctx); }
};

}  // namespace Vantorel::Ui
