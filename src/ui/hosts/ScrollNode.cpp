#include "ui/hosts/ScrollNode.h"

namespace Vantorel::Ui {

ScrollNode::ScrollNode(NodePtr content) : NestedSurfaceNode(true) { Add(std::move(content)); }

ScrollNode::~ScrollNode() {
    // The content goes first, while the nested surface can still forget its nodes.
    Unrealize();
    ClearChildren();
}

SizeF ScrollNode::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    Node* content = Content();
    if (!content) return {};
    return content->DoMeasure({avail.w, Infinity}, ctx);
}

}  // namespace Vantorel::Ui
