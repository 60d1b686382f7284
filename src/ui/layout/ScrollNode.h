#pragma once
// A scroll viewer: its content lives in a nested scrollable Surface (a child window with a
// vertical scroll bar), measured with unlimited height. The node is as high as its slot, or
// — when not stretched — as its content up to maxH ("at most 200 high").

#include <memory>

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class ScrollNode : public ControlNode {
public:
    explicit ScrollNode(NodePtr content);
    ~ScrollNode() override;

    [[nodiscard]] Node* Content() const { return Children().empty() ? nullptr : Children().front().get(); }
    [[nodiscard]] Surface* Inner() const { return inner_.get(); }
    [[nodiscard]] bool PaintsChildren() const override { return false; }
    void Realize(Surface& surface) override;
    void Unrealize() noexcept override;
    void OnScaleChanged() override;
    void OnThemeChanged() override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;

private:
    std::unique_ptr<Surface> inner_;
};

}  // namespace Vantorel::Ui
