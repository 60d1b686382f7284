#pragma once
// A deck: several pages in one place, one shown at a time (the main window's page host, a
// page's tabs). Every page is kept alive, but a page's windows are created only when it is
// first shown, so a window holding ten pages pays for the one on screen; a page shown once
// keeps its windows (and their state: scroll position, caret, selection) while hidden.
//
// Pages are shared: the page object that built a tree keeps it too, so its coroutines can
// still reach their nodes after the deck let the page go (docs/ui-runtime.md, "Who owns
// what across an await"). Each page is shown in a nested Surface of its own.
//
//   auto deck = std::make_unique<DeckNode>();
//   for (auto& page : pages) deck->Add(page->Root());   // shared_ptr<Node>
//   deck->Show(0);
//
// UI thread only.

#include <memory>

#include "ui/hosts/NestedSurfaceNode.h"

namespace Vantorel::Ui {

class DeckNode : public Node {
public:
    DeckNode() = default;
    ~DeckNode() override;

    // Adds a page (hidden; the first page added is shown). Returns its index.
    int Add(std::shared_ptr<Node> page);
    // Puts another tree at an index (a rebuilt page): the old tree's windows go at once, its
    // nodes live on while someone else holds them. Shown again when the old one was shown.
    void Replace(int index, std::shared_ptr<Node> page);
    // Shows one page and hides the shown one; realizes the page the first time.
    void Show(int index);
    [[nodiscard]] int ShownIndex() const { return shown_; }
    [[nodiscard]] int Count() const { return static_cast<int>(Children().size()); }
    [[nodiscard]] Node* Page(int index) const;
    // True once the page's windows exist (it has been shown in a realized window).
    [[nodiscard]] bool IsRealized(int index) const;

private:
    class Slot;
    [[nodiscard]] Slot* SlotAt(int index) const;
    int shown_ = -1;
};

}  // namespace Vantorel::Ui
