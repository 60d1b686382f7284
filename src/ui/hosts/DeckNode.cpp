#include "ui/hosts/DeckNode.h"

#include <stdexcept>
#include <utility>

#include "ui/controls/KeyboardFocus.h"
#include "ui/hosts/Surface.h"

namespace Vantorel::Ui {

// One page of the deck: a nested surface that borrows the page's tree and realizes itself
// only while it is visible.
class DeckNode::Slot final : public NestedSurfaceNode {
public:
    explicit Slot(std::shared_ptr<Node> page) : NestedSurfaceNode(false), page_(std::move(page)) {}
    ~Slot() override { Unrealize(); }

    [[nodiscard]] const std::shared_ptr<Node>& PageTree() const { return page_; }
    void Realize(NodeHost& host) override {
        if (!IsVisible()) return;
        NestedSurfaceNode::Realize(host);
        // Focus leaving one of the page's controls stays on the page when it can.
        KeyboardFocus::MarkPage(Hwnd());
    }

protected:
    [[nodiscard]] Node* Shown() const override { return page_.get(); }
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override { return page_ ? page_->DoMeasure(avail, ctx) : SizeF{}; }
    void ArrangeCore(RectF rect, LayoutCtx& ctx) override { ArrangeShown(rect, ctx); }

private:
    std::shared_ptr<Node> page_;
};

DeckNode::~DeckNode() { ClearChildren(); }

DeckNode::Slot* DeckNode::SlotAt(int index) const {
    if (index < 0 || index >= Count()) throw std::out_of_range("No deck page at this index.");
    return static_cast<Slot*>(Children()[static_cast<size_t>(index)].get());
}

int DeckNode::Add(std::shared_ptr<Node> page) {
    if (!page) throw std::invalid_argument("A deck page needs a tree.");
    auto slot = std::make_unique<Slot>(std::move(page));
    const bool first = Children().empty();
    slot->SetVisible(first);
    Node::Add(std::move(slot));
    if (first) shown_ = 0;
    return Count() - 1;
}

void DeckNode::Replace(int index, std::shared_ptr<Node> page) {
    if (!page) throw std::invalid_argument("A deck page needs a tree.");
    const bool shown = SlotAt(index)->IsVisible();
    auto slot = std::make_unique<Slot>(std::move(page));
    slot->SetVisible(shown);
    ReplaceChild(static_cast<size_t>(index), std::move(slot));
}

void DeckNode::Show(int index) {
    Slot* next = SlotAt(index);
    if (index == shown_) return;
    if (shown_ >= 0) SlotAt(shown_)->SetVisible(false);
    shown_ = index;
    next->SetVisible(true);
    NodeHost* host = Host();
    if (host && host->IsRealized() && !next->Hwnd()) host->Adopt(*next);
}

Node* DeckNode::Page(int index) const { return SlotAt(index)->PageTree().get(); }

bool DeckNode::IsRealized(int index) const { return SlotAt(index)->Hwnd() != nullptr; }

}  // namespace Vantorel::Ui
