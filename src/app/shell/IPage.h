#pragma once
// What the main window needs of a page. A page is shared-owned and owns its tree; the page
// host shows the tree and shares it. When the host lets a page go (a language switch builds
// every page anew) it detaches the page: the page's subscriptions end at once, and its running
// coroutines, which keep the page alive, find `attached_` ended at their next check and stop
// (docs/ui-runtime.md, "Who owns what across an await").

#include <memory>
#include <utility>
#include <vector>

#include "core/support/Event.h"
#include "ui/layout/Node.h"
#include "ui/runtime/LifeToken.h"

namespace Vantorel {

class IPage : public std::enable_shared_from_this<IPage> {
public:
    IPage() = default;
    IPage(const IPage&) = delete;
    IPage& operator=(const IPage&) = delete;
    virtual ~IPage() = default;

    // The page's root, built by its constructor.
    [[nodiscard]] virtual std::shared_ptr<Ui::Node> View() const = 0;
    // Each time the window shows the page, also when it is shown again.
    virtual void OnShown() {}

    // The host let the page go: no event reaches it any more and its work stops.
    void Detach() noexcept {
        attached_.End();
        subscriptions_.clear();
    }
    [[nodiscard]] bool Attached() const noexcept { return !attached_.Ended(); }

protected:
    // Keeps a subscription until the page is detached.
    void KeepUntilDetached(Core::Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

    Ui::LifeToken attached_;

private:
    std::vector<Core::Subscription> subscriptions_;
};

}  // namespace Vantorel
