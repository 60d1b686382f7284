#include "ui/pages/Page.h"

#include "ui/runtime/Dispatcher.h"
#include "ui/windows/Window.h"

namespace Vantorel::Ui {

Page::Page(PageHost& host) : window_(host.PageWindow().weak_from_this()), host_(&host) {}

Page::~Page() { Detach(); }

void Page::Shown() {
    onScreen_ = true;
    OnShown();
}

void Page::Hidden() {
    if (!onScreen_) return;
    onScreen_ = false;
    OnHidden();
}

bool Page::Key(const KeyPress& key) { return onScreen_ && Attached() && OnKey(key); }

void Page::FilesDropped(std::vector<std::wstring> paths) {
    if (onScreen_ && Attached() && WantsDroppedFiles()) OnFilesDropped(std::move(paths));
}

void Page::Detach() noexcept {
    onScreen_ = false;
    attached_.End();
    stop_.request_stop();
    // Unsubscribing runs foreign code: a failure there must not stop the rest from ending.
    for (auto& subscription : subscriptions_) GuardedCall([&] { subscription.Reset(); });
    subscriptions_.clear();
}

PageHost* Page::LiveHost() const {
    if (!Attached() || window_.expired()) return nullptr;
    return host_;
}

HWND Page::Owner() const {
    const auto window = window_.lock();
    return window ? window->Hwnd() : nullptr;
}

std::function<HWND()> Page::OwnerLater() const {
    return [window = window_] {
        const auto live = window.lock();
        return live ? live->Hwnd() : nullptr;
    };
}

void Page::Navigate(int index) const {
    if (PageHost* host = LiveHost()) host->Navigate(index);
}

void Page::SetFocusMode(bool on) const {
    if (PageHost* host = LiveHost()) host->SetFocusMode(on);
}

void Page::ShowStatus(const std::wstring& text) const {
    if (PageHost* host = LiveHost()) host->ShowStatus(text);
}

}  // namespace Vantorel::Ui
