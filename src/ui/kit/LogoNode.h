#pragma once
// The product logo at size × size: the embedded picture stretched uniformly with
// high-quality scaling, or, while it cannot be loaded, a rounded square (corner radius 24 %
// of the size) in Accent. Painted; the sidebar's brand block and the About page show it.

#include "ui/layout/Node.h"

namespace Vantorel::Ui {

class LogoNode : public Node {
public:
    explicit LogoNode(float size);
    void Paint(Painter& painter) override;

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override { return {size_, size_}; }

private:
    float size_;
};

}  // namespace Vantorel::Ui
