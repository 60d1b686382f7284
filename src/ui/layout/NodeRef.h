#pragma once
// A pointer to a node that knows when the node is gone. For code that may outlive a tree
// it does not own: a coroutine of a dialog that reaches into its owner's page, a busy guard.
// A page's own coroutines keep their page (and so its tree) alive instead; see
// docs/ui-runtime.md, "Who owns what across an await".
//
//   NodeRef<TextNode> status(status_);
//   co_await Worker([&] { ... });
//   if (TextNode* s = status.get()) s->SetText(done);

#include "ui/layout/Node.h"

namespace Vantorel::Ui {

template <class T>
class NodeRef {
public:
    NodeRef() = default;
    NodeRef(T* node) : node_(node), watch_(node ? node->Watched() : LifeToken::Watch()) {}  // NOLINT: converts

    // The node, or null once it has been destroyed.
    [[nodiscard]] T* get() const noexcept { return watch_ ? node_ : nullptr; }
    [[nodiscard]] explicit operator bool() const noexcept { return get() != nullptr; }

private:
    T* node_ = nullptr;
    LifeToken::Watch watch_;
};

}  // namespace Vantorel::Ui
