#pragma once
// The retained layout tree. Nodes are built without any window, laid out in DIPs of their
// surface's content, and painted by that surface; the few that are child windows
// (ControlNode) create their HWND in Realize and mirror the node's state into it.
// No Windows types here: layout runs natively in tests with a fake text measurer.

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ui/graphics/Color.h"
#include "ui/graphics/Geometry.h"
#include "ui/graphics/Palette.h"
#include "ui/graphics/TextMeasure.h"
#include "ui/runtime/LifeToken.h"

namespace Vantorel::Ui {

class Node;
class Painter;
using NodePtr = std::unique_ptr<Node>;

enum class Align : unsigned char { Stretch, Start, Center, End };

inline constexpr float Unset = std::numeric_limits<float>::quiet_NaN();
[[nodiscard]] inline bool IsSet(float v) { return !std::isnan(v); }

struct LayoutCtx {
    ITextMeasurer& measurer;
};

// What a tree needs from the window that shows it (a Surface).
class NodeHost {
public:
    virtual ~NodeHost() = default;
    [[nodiscard]] virtual Ink Background() const = 0;
    // The host's windows exist: nodes added now are realized at once.
    [[nodiscard]] virtual bool IsRealized() const = 0;
    virtual void Invalidate(const RectF& content) = 0;
    virtual void RequestLayout() = 0;
    virtual void Adopt(Node& subtree) = 0;
    // Repaint `node` about every 30 ms while node.Animating() holds.
    virtual void StartAnimation(Node& node) = 0;
    // The node is being destroyed: drop every pointer to it.
    virtual void Forget(const Node& node) noexcept = 0;
    // A painted text changed (a count, a status line): screen readers are told, unless the
    // change is one a reader must not hear each time (a progress line's every step).
    virtual void TextChanged(const Node& node, bool announce) {}
};

class Node {
public:
    Node() = default;
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // ---- layout inputs (set while building; after that, call InvalidateLayout) ----
    Thick margin;
    Align ha = Align::Stretch, va = Align::Stretch;
    float width = Unset, height = Unset;
    float minW = 0, minH = 0, maxW = Infinity, maxH = Infinity;
    int row = 0, col = 0;
    float opacity = 1;    // a group opacity for the node and everything inside it
    std::wstring id;      // for finding nodes (tests, page code)
    std::wstring tooltip;
    // What screen readers call a node that shows no name of its own: a list, a combo box
    // (by the label it stands for), a scroll host or a page (its title).
    std::wstring accessibleName;
    // ---- input state, set by the surface ----
    bool hover = false, pressed = false;

    [[nodiscard]] bool IsVisible() const { return visible_; }
    // Collapsed when hidden: takes no space.
    void SetVisible(bool visible);
    [[nodiscard]] bool IsEffectivelyVisible() const;

    // Adds at the end; realized at once when the tree is already shown.
    Node* Add(NodePtr child);
    template <class T>
    T* Add(std::unique_ptr<T> child) {
        T* raw = child.get();
        Add(NodePtr(std::move(child)));
        return raw;
    }
    // Replaces every child by `child` (which may be null): a page swapping its body.
    Node* SetContent(NodePtr child);
    // Puts `child` in place of the child at `index`, which is destroyed.
    Node* ReplaceChild(size_t index, NodePtr child);
    void ClearChildren();
    [[nodiscard]] Node* Parent() const { return parent_; }
    [[nodiscard]] const std::vector<NodePtr>& Children() const { return children_; }

    SizeF DoMeasure(SizeF avail, LayoutCtx& ctx);
    void DoArrange(RectF slot, LayoutCtx& ctx);
    // Measured size including the margin.
    [[nodiscard]] SizeF Desired() const { return desired_; }
    // Arranged rectangle without the margin, in the host surface's content DIPs.
    [[nodiscard]] RectF Bounds() const { return bounds_; }

    // Paints the node and, unless it hosts its own surface, its children (culled by the clip).
    void PaintTree(Painter& painter);
    virtual void Paint(Painter& painter);
    // Creates the child windows of the subtree in the host's window (only ControlNodes have
    // any; a deck creates those of its shown page only).
    virtual void Realize(NodeHost& host);
    virtual bool Clickable() const { return false; }
    virtual void OnClick() {}
    // A child window: the surface paints only around it and never under its children.
    [[nodiscard]] virtual bool IsWindow() const { return false; }
    // False when the children live in a surface of their own (scroll hosts).
    [[nodiscard]] virtual bool PaintsChildren() const { return true; }
    // True while the node wants animation frames (indeterminate progress).
    [[nodiscard]] virtual bool Animating() const { return false; }
    // The node's own background as now drawn (none for most nodes).
    [[nodiscard]] virtual Ink Fill() const { return {}; }
    // The opaque colour the node's content is drawn on: the host's background under every
    // fill from the root down to this node's own.
    [[nodiscard]] Rgba Backdrop(const Palette& palette) const;

    [[nodiscard]] Node* Find(std::wstring_view id);
    template <class T>
    [[nodiscard]] T* FindAs(std::wstring_view id) {
        return dynamic_cast<T*>(Find(id));
    }
    // The deepest visible node under the point (not looking into a subtree that another
    // surface shows).
    [[nodiscard]] Node* HitTest(PointF point);

    // The id screen readers know the node by while it is painted (a simple element of its
    // surface): fixed for the node's life, below 0, never reused.
    [[nodiscard]] long AccessibleId() const;

    // Ends when the node is destroyed: code that may outlive the node (a busy guard, a
    // coroutine that does not own the tree) holds a watch or a NodeRef, never a bare pointer.
    [[nodiscard]] LifeToken::Watch Watched() const { return life_.Watched(); }

    [[nodiscard]] NodeHost* Host() const;
    // Surfaces attach their root; a nested surface attaches the content of its scroll host.
    void SetHost(NodeHost* host) { host_ = host; }
    void Invalidate();
    // The node's size may have changed: measure again from here up, then lay out.
    void InvalidateLayout();
    // Every size below may have changed (a new scale: text measures differently).
    void InvalidateSubtreeLayout();

protected:
    // Content size for the space inside the margin (explicit size and limits applied).
    // Default: the children laid over each other.
    virtual SizeF MeasureCore(SizeF avail, LayoutCtx& ctx);
    // Places the children inside the final rectangle. Default: each gets all of it.
    virtual void ArrangeCore(RectF rect, LayoutCtx& ctx);

private:
    void Limits(float& minWidth, float& maxWidth, float& minHeight, float& maxHeight) const;
    // The arrange pass gave the node other bounds than `before`.
    void Moved(const RectF& before);

    LifeToken life_;
    mutable long accessibleId_ = 0;
    // Declared before children_: a child's destructor still reads them through Host().
    Node* parent_ = nullptr;
    NodeHost* host_ = nullptr;
    bool visible_ = true;
    bool measureValid_ = false;
    SizeF lastAvail_{-1, -1};
    SizeF desired_;
    RectF bounds_;
    std::vector<NodePtr> children_;
};

}  // namespace Vantorel::Ui
