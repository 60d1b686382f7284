#pragma once
// The base of every page of the main window, and what a page may ask of the window that
// shows it (PageHost). A page is shared-owned and owns its tree; the host shows the tree and
// shares it. What the base gives every page:
//
// - the owner window of its dialogs (`Owner()`), `Navigate`, `SetFocusMode` and the status
//   line, each a no-op once the window is gone;
// - `OnShown` / `OnHidden` as the host shows another page, keys the host routes to the page
//   on screen only (`OnKey`: the window keys of KeyRouter.h: F11, Esc, Backspace, Delete,
//   with Shift and Ctrl), and files dropped on the window while the page is on screen
//   (`OnFilesDropped`, for a page whose `WantsDroppedFiles()` says so);
// - the end of its life as the host sees it: `Detach()` (a language switch replaces every
//   page, the window closes) drops the subscriptions kept by `KeepUntilDetached`, ends the
//   attached watch and stops `StopToken()`;
// - `PageOf<P>` adds the page's own type for coroutines and callbacks:
//
//   Task<> MyPage::RefreshAsync() {
//       const auto page = Hold();            // keeps the page (and its tree) alive
//       co_await Worker([&] { Engine::Run(StopToken()); });
//       if (!page) co_return;                // detached meanwhile: stop quietly
//       ...
//   }
//   list->onX = Bound([](MyPage& page) { page.Refresh(); });  // a posted callback
//   box->onKey = Bound([](MyPage& page, UINT vk) { return page.OnBoxKey(vk); });
//
// docs/pages.md shows a whole page. UI thread only.

#include <windows.h>

#include <functional>
#include <memory>
#include <stop_token>
#include <string>
#include <utility>
#include <vector>

#include "core/support/Event.h"
#include "ui/layout/Node.h"
#include "ui/runtime/LifeToken.h"
#include "ui/windows/KeyRouter.h"

namespace Vantorel::Ui {

class Window;

// The window that shows pages (the main window; tests may give their own).
class PageHost {
public:
    // The owner of the pages' dialogs; shared-owned (pages hold it by a weak pointer).
    [[nodiscard]] virtual Window& PageWindow() = 0;
    // Shows the page at `index` of the page table (PageTable.h).
    virtual void Navigate(int index) = 0;
    // Full-screen mode for a page that needs the whole window (the disk charts).
    virtual void SetFocusMode(bool on) = 0;
    // Puts a line in the window's status line until the next one.
    virtual void ShowStatus(const std::wstring& text) = 0;

protected:
    ~PageHost() = default;
};

class Page : public std::enable_shared_from_this<Page> {
public:
    Page(const Page&) = delete;
    Page& operator=(const Page&) = delete;
    virtual ~Page();

    // The page's root, set by its constructor.
    [[nodiscard]] const std::shared_ptr<Node>& View() const noexcept { return view_; }

    // ---- what the host calls ----
    // The page is on screen now (also when it is shown again) / no longer.
    void Shown();
    void Hidden();
    [[nodiscard]] bool OnScreen() const noexcept { return onScreen_; }
    // A window key while the page is on screen: true when the page took it.
    [[nodiscard]] bool Key(const KeyPress& key);
    // The host lets files be dropped on the window while this page is on screen.
    [[nodiscard]] virtual bool WantsDroppedFiles() const { return false; }
    void FilesDropped(std::vector<std::wstring> paths);
    // The host let the page go: no event reaches it any more and its work stops. Idempotent.
    void Detach() noexcept;
    [[nodiscard]] bool Attached() const noexcept { return !attached_.Ended(); }

protected:
    explicit Page(PageHost& host);

    void SetView(std::shared_ptr<Node> root) { view_ = std::move(root); }

    virtual void OnShown() {}
    virtual void OnHidden() {}
    virtual bool OnKey(const KeyPress& key) { return false; }
    virtual void OnFilesDropped(std::vector<std::wstring> paths) {}

    // The host window's handle for dialogs; null once it is gone.
    [[nodiscard]] HWND Owner() const;
    // Owner() asked when called, for code that outlives a wait (nothing holds the page).
    [[nodiscard]] std::function<HWND()> OwnerLater() const;
    // Each does nothing once the host window is gone or the page is detached.
    void Navigate(int index) const;
    void SetFocusMode(bool on) const;
    void ShowStatus(const std::wstring& text) const;

    // Stops when the page is detached: pass it to the page's workers.
    [[nodiscard]] std::stop_token StopToken() const noexcept { return stop_.get_token(); }
    // Alive until the page is detached.
    [[nodiscard]] LifeToken::Watch AttachedWatch() const { return attached_.Watched(); }
    // Keeps a subscription until the page is detached.
    void KeepUntilDetached(Core::Subscription subscription) { subscriptions_.push_back(std::move(subscription)); }

private:
    friend class PagePart;  // a part of the page lives the page's life (PagePart.h)

    [[nodiscard]] PageHost* LiveHost() const;

    std::weak_ptr<Window> window_;  // the host's window: the host itself lives as long
    PageHost* host_;
    std::shared_ptr<Node> view_;
    LifeToken attached_;
    std::stop_source stop_;
    std::vector<Core::Subscription> subscriptions_;
    bool onScreen_ = false;
};

// What a page coroutine holds across its awaits: the page (so its tree and flags are still
// there when it resumes) and whether the page is still attached (`if (!page) co_return;`).
template <class P>
class PageHold {
public:
    PageHold(std::shared_ptr<P> page, LifeToken::Watch attached)
        : page_(std::move(page)), attached_(std::move(attached)) {}
    [[nodiscard]] explicit operator bool() const noexcept { return attached_.Alive(); }
    [[nodiscard]] P* operator->() const noexcept { return page_.get(); }
    [[nodiscard]] P& operator*() const noexcept { return *page_; }

private:
    std::shared_ptr<P> page_;
    LifeToken::Watch attached_;
};

// A callback that runs `action(*target, arguments...)` while `attached` lives, keeping what
// `hold()` gives (the page that owns the target) until the action returns; else it does
// nothing and gives a default value. PageOf<P>::Bound and PagePartOf<T>::Bound make them.
template <class T, class H, class F>
[[nodiscard]] auto BoundAction(T* target, LifeToken::Watch attached, H hold, F action) {
    return [target, attached = std::move(attached), hold = std::move(hold), action = std::move(action)](auto&&... args) {
        using Result = decltype(action(std::declval<T&>(), std::forward<decltype(args)>(args)...));
        if (!attached) return Result();
        const auto held = hold();
        return action(*target, std::forward<decltype(args)>(args)...);
    };
}

// A page of type P (class MyPage final : public PageOf<MyPage>): the typed self.
template <class P>
class PageOf : public Page {
protected:
    using Page::Page;

    [[nodiscard]] std::shared_ptr<P> Self() { return std::static_pointer_cast<P>(shared_from_this()); }
    [[nodiscard]] PageHold<P> Hold() { return PageHold<P>(Self(), AttachedWatch()); }

    // A callback that runs `action` on the page, with the callback's own arguments, while the
    // page exists and is attached (else it does nothing and gives a default value); safe to
    // post and to keep in a control that outlives the page. It asks for the page's owner only
    // when called, so the constructor that builds the tree may bind its controls: the page is
    // held while the action runs, which may replace it.
    //   list->onActivate = Bound([](MyPage& page, int row) { page.Open(row); });
    template <class F>
    [[nodiscard]] auto Bound(F action) {
        return BoundAction(static_cast<P*>(this), AttachedWatch(), [page = static_cast<P*>(this)] { return page->Self(); },
                           std::move(action));
    }
};

}  // namespace Vantorel::Ui
