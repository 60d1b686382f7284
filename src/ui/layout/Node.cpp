#include "ui/layout/Node.h"

#include <algorithm>
#include <stdexcept>

#include "ui/graphics/Painter.h"

namespace Vantorel::Ui {
namespace {

float Clamp(float v, float lo, float hi) { return std::max(lo, std::min(v, hi)); }

// Where a box of `size` sits in a slot of `slot` along one axis.
float Place(Align align, float start, float slot, float size) {
    switch (align) {
        case Align::Start: return start;
        case Align::End: return start + slot - size;
        case Align::Center:
        case Align::Stretch: return start + (slot - size) / 2;
    }
    return start;
}

}  // namespace

Node::~Node() {
    life_.End();
    if (NodeHost* host = Host()) host->Forget(*this);
}

void Node::SetVisible(bool visible) {
    if (visible_ == visible) return;
    visible_ = visible;
    InvalidateLayout();
    if (NodeHost* host = Host()) host->Invalidate(bounds_);
}

long Node::AccessibleId() const {
    // UI thread only, as every node: a plain counter, going down from -1.
    static long next = 0;
    if (accessibleId_ == 0) accessibleId_ = --next;
    return accessibleId_;
}

bool Node::IsEffectivelyVisible() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (!n->visible_) return false;
    }
    return true;
}

Node* Node::Add(NodePtr child) {
    if (!child) return nullptr;
    Node* raw = child.get();
    raw->parent_ = this;
    children_.push_back(std::move(child));
    InvalidateLayout();
    if (NodeHost* host = Host(); host && host->IsRealized()) host->Adopt(*raw);
    return raw;
}

Node* Node::SetContent(NodePtr child) {
    ClearChildren();
    return Add(std::move(child));
}

Node* Node::ReplaceChild(size_t index, NodePtr child) {
    if (index >= children_.size() || !child) throw std::out_of_range("No child to replace at this index.");
    NodeHost* host = Host();
    if (host) host->Invalidate(children_[index]->bounds_);
    children_[index].reset();  // destroyed while attached, so it can still reach the host to be forgotten
    Node* raw = child.get();
    raw->parent_ = this;
    children_[index] = std::move(child);
    InvalidateLayout();
    if (host && host->IsRealized()) host->Adopt(*raw);
    return raw;
}

void Node::ClearChildren() {
    if (children_.empty()) return;
    if (NodeHost* host = Host()) host->Invalidate(bounds_);
    // Destroyed while still attached, so each child can still reach the host to be forgotten.
    while (!children_.empty()) children_.pop_back();
    InvalidateLayout();
}

void Node::Limits(float& minWidth, float& maxWidth, float& minHeight, float& maxHeight) const {
    minWidth = minW;
    maxWidth = std::max(minW, maxW);
    if (IsSet(width)) minWidth = maxWidth = Clamp(width, minW, std::max(minW, maxW));
    minHeight = minH;
    maxHeight = std::max(minH, maxH);
    if (IsSet(height)) minHeight = maxHeight = Clamp(height, minH, std::max(minH, maxH));
}

SizeF Node::DoMeasure(SizeF avail, LayoutCtx& ctx) {
    if (!visible_) {
        desired_ = {};
        measureValid_ = true;
        lastAvail_ = avail;
        return desired_;
    }
    if (measureValid_ && lastAvail_ == avail) return desired_;
    float mnW, mxW, mnH, mxH;
    Limits(mnW, mxW, mnH, mxH);
    const SizeF inner{Clamp(std::max(0.0f, avail.w - margin.H()), mnW, mxW),
                      Clamp(std::max(0.0f, avail.h - margin.V()), mnH, mxH)};
    const SizeF core = MeasureCore(inner, ctx);
    SizeF size{Clamp(core.w, mnW, mxW) + margin.H(), Clamp(core.h, mnH, mxH) + margin.V()};
    // What does not fit is clipped by the parent, as it is given no more than it has.
    if (IsFinite(avail.w)) size.w = std::min(size.w, avail.w);
    if (IsFinite(avail.h)) size.h = std::min(size.h, avail.h);
    desired_ = size;
    lastAvail_ = avail;
    measureValid_ = true;
    return desired_;
}

void Node::DoArrange(RectF slot, LayoutCtx& ctx) {
    const RectF before = bounds_;
    if (!visible_) {
        bounds_ = {slot.x, slot.y, 0, 0};
        Moved(before);
        return;
    }
    const RectF inner = slot.Deflate(margin);
    float mnW, mxW, mnH, mxH;
    Limits(mnW, mxW, mnH, mxH);
    const float wantW = std::max(0.0f, desired_.w - margin.H()), wantH = std::max(0.0f, desired_.h - margin.V());
    float w = IsSet(width) ? width : (ha == Align::Stretch ? inner.w : std::min(wantW, inner.w));
    float h = IsSet(height) ? height : (va == Align::Stretch ? inner.h : std::min(wantH, inner.h));
    w = Clamp(w, mnW, mxW);
    h = Clamp(h, mnH, mxH);
    bounds_ = {Place(ha, inner.x, inner.w, w), Place(va, inner.y, inner.h, h), w, h};
    Moved(before);
    ArrangeCore(bounds_, ctx);
}

void Node::Moved(const RectF& before) {
    // A layout repaints only what moved or changed size: where the node was and where it is.
    // What changes in place asks for its own repaint (a text, a visibility).
    if (before == bounds_) return;
    if (NodeHost* host = Host()) {
        host->Invalidate(before);
        host->Invalidate(bounds_);
    }
}

SizeF Node::MeasureCore(SizeF avail, LayoutCtx& ctx) {
    SizeF size;
    for (auto& child : children_) {
        const SizeF d = child->DoMeasure(avail, ctx);
        size.w = std::max(size.w, d.w);
        size.h = std::max(size.h, d.h);
    }
    return size;
}

void Node::ArrangeCore(RectF rect, LayoutCtx& ctx) {
    for (auto& child : children_) child->DoArrange(rect, ctx);
}

void Node::PaintTree(Painter& painter) {
    if (!visible_ || !bounds_.Intersects(painter.clip)) return;
    const float saved = painter.opacity;
    painter.opacity *= opacity;
    Paint(painter);
    if (PaintsChildren()) {
        for (auto& child : children_) child->PaintTree(painter);
    }
    painter.opacity = saved;
}

void Node::Paint(Painter&) {}

void Node::Realize(NodeHost& host) {
    for (auto& child : children_) child->Realize(host);
}

Rgba Node::Backdrop(const Palette& palette) const {
    std::vector<const Node*> chain;
    const NodeHost* host = nullptr;
    for (const Node* n = this; n; n = n->parent_) {
        chain.push_back(n);
        if (n->host_) {
            host = n->host_;
            break;
        }
    }
    Rgba colour = WithAlpha(palette.Resolve(host ? host->Background() : Ink::K(Key::Bg)), 255);
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Ink fill = (*it)->Fill();
        if (!fill.IsNone()) {
            Rgba c = palette.Resolve(fill);
            if ((*it)->opacity < 1) c = WithAlpha(c, static_cast<uint8_t>(c.a * (*it)->opacity));
            colour = Over(c, colour);
        }
    }
    return colour;
}

Node* Node::Find(std::wstring_view wanted) {
    if (id == wanted) return this;
    for (auto& child : children_) {
        if (Node* found = child->Find(wanted)) return found;
    }
    return nullptr;
}

Node* Node::HitTest(PointF point) {
    if (!visible_ || !bounds_.Contains(point)) return nullptr;
    if (PaintsChildren()) {
        for (auto it = children_.rbegin(); it != children_.rend(); ++it) {
            if (Node* hit = (*it)->HitTest(point)) return hit;
        }
    }
    return this;
}

NodeHost* Node::Host() const {
    for (const Node* n = this; n; n = n->parent_) {
        if (n->host_) return n->host_;
    }
    return nullptr;
}

void Node::Invalidate() {
    if (NodeHost* host = Host()) host->Invalidate(bounds_);
}

void Node::InvalidateLayout() {
    // Up to the top root: a scroll host sizes itself to its content, so the surface around it
    // lays out again too.
    for (Node* n = this; n; n = n->parent_) {
        n->measureValid_ = false;
        if (n->host_) n->host_->RequestLayout();
    }
}

void Node::InvalidateSubtreeLayout() {
    measureValid_ = false;
    for (auto& child : children_) child->InvalidateSubtreeLayout();
}

}  // namespace Vantorel::Ui
