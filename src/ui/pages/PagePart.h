#pragma once
// A part of a page with a tree, a state and a flow of its own (a tab of the Windows
// optimizer). The page owns its parts, places their trees (a deck behind a tab strip) and
// routes to the part on screen what the host tells the page: `Shown` / `Hidden` as the part
// comes on screen and leaves it, window keys while it is there. A part lives the page's life
// rather than one of its own: its attached watch, stop token and dialogs' owner are the
// page's, so the page's `Detach()` ends every part with nothing more to do, and what a
// part's coroutine holds is the page, which holds the part:
//
//   Task<> ScanTab::ScanAsync() {
//       const auto page = Hold();                 // the page, and so this part
//       const OperationEnd end = co_await bar_.Run(L::T(L"Scanning..."), AttachedWatch(), StopToken(), ...);
//       if (!page) co_return;                     // the page was detached meanwhile
//       ...
//   }
//   cards->onToggle = Bound([](ScanTab& tab, int card) { tab.Toggle(card); });
//
// UI thread only.

#include <windows.h>

#include <memory>
#include <stop_token>
#include <utility>

#include "ui/layout/Node.h"
#include "ui/pages/Page.h"
#include "ui/runtime/LifeToken.h"
#include "ui/windows/KeyRouter.h"

namespace Vantorel::Ui {

class PagePart {
public:
    PagePart(const PagePart&) = delete;
    PagePart& operator=(const PagePart&) = delete;
    virtual ~PagePart() = default;

    // The part's root, set by its constructor.
    [[nodiscard]] const std::shared_ptr<Node>& View() const noexcept { return view_; }

    // ---- what the page calls ----
    // The part is on screen now / no longer; each is told once (nothing when it already is / is not).
    void Shown();
    void Hidden();
    // Told Shown last, on a page that is on screen.
    [[nodiscard]] bool OnScreen() const noexcept { return onScreen_ && page_.OnScreen(); }
    // A window key while the part is on screen and its page attached: true when the part took it.
    [[nodiscard]] bool Key(const KeyPress& key);

protected:
    explicit PagePart(Page& page) : page_(page) {}

    void SetView(std::shared_ptr<Node> root) { view_ = std::move(root); }

    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual bool OnKey(const KeyPress&) { return false; }

    // The page's, as Page.h says.
    [[nodiscard]] HWND Owner() const { return page_.Owner(); }
    [[nodiscard]] std::stop_token StopToken() const noexcept { return page_.StopToken(); }
    [[nodiscard]] LifeToken::Watch AttachedWatch() const { return page_.AttachedWatch(); }
    // The page held (and with it this part) for a coroutine: false once the page is detached.
    [[nodiscard]] PageHold<Page> Hold() const { return PageHold<Page>(page_.shared_from_this(), AttachedWatch()); }
    // PagePartOf<T>::Bound's callback on `part`, which holds the page while it runs.
    template <class T, class F>
    [[nodiscard]] auto BoundOn(T* part, F action) const {
        return BoundAction(part, AttachedWatch(), [page = &page_] { return page->shared_from_this(); }, std::move(action));
    }

private:
    Page& page_;
    std::shared_ptr<Node> view_;
    bool onScreen_ = false;
};

// A part of type T (class MyTab final : public PagePartOf<MyTab>): callbacks on the typed part.
template <class T>
class PagePartOf : public PagePart {
protected:
    using PagePart::PagePart;

    // A callback that runs `action` on the part, with the callback's own arguments, while its
    // page is attached (else it does nothing and gives a default value), holding the page
    // while it runs; as PageOf<P>::Bound, safe to make in the constructor and to keep in a
    // control that outlives the page.
    //   cards->onButton = Bound([](MyTab& tab, int card, int button) { tab.Press(card, button); });
    template <class F>
    [[nodiscard]] auto Bound(F action) {
        return BoundOn(static_cast<T*>(this), std::move(action));
    }
};

}  // namespace Vantorel::Ui
