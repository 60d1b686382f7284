#pragma once
// co_await Delay(ms, token): true when the time elapsed, false when the token was stopped
// first (at once when it already was). A timer of the dispatcher window, so the UI thread
// keeps running meanwhile; a stop from any thread ends the wait within one queue hop.

#include "ui/runtime/Dispatcher.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>

namespace Vantorel::Ui {
namespace Detail {

class DelayAwaiter {
public:
    DelayAwaiter(unsigned milliseconds, std::stop_token token) noexcept
        : milliseconds_(milliseconds), token_(std::move(token)) {}

    bool await_ready() const noexcept { return token_.stop_requested(); }
    void await_suspend(std::coroutine_handle<> awaiting);
    bool await_resume() const noexcept { return state_ && state_->Elapsed; }

private:
    // Shared with the timer and the stop callback, which may fire after the awaiter is gone.
    struct State {
        std::coroutine_handle<> Awaiting;
        Dispatcher::TimerId Timer = 0;
        bool Finished = false;
        bool Elapsed = false;
        std::optional<std::stop_callback<std::function<void()>>> OnStop;
    };
    static void Finish(const std::shared_ptr<State>& state, bool elapsed);

    unsigned milliseconds_;
    std::stop_token token_;
    std::shared_ptr<State> state_;
};

}  // namespace Detail

[[nodiscard]] inline Detail::DelayAwaiter Delay(unsigned milliseconds, std::stop_token token = {}) {
    return Detail::DelayAwaiter(milliseconds, std::move(token));
}

}  // namespace Vantorel::Ui
