#pragma once
// Signal<T>: a one-shot completion source with one awaiter at a time ("the dialog closed
// with answer 2", "the window was destroyed"). Copies share one state, so the setter (a
// window procedure, a worker) and the awaiting task each hold their own copy.
//
//   int answer = co_await closed;            // waits for Set
//   int answer = co_await closed.Wait(tok);  // throws Cancelled when tok stops first
//
// Set may be called from any thread; the awaiter is resumed through the dispatcher queue.
// The first Set wins; later ones are ignored.

#include "ui/runtime/Task.h"

#include <coroutine>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <stop_token>
#include <type_traits>
#include <variant>

namespace Vantorel::Ui {

template <class T = void>
class Signal {
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    struct State {
        std::mutex Mutex;
        std::optional<Stored> Value;
        std::coroutine_handle<> Waiter;
        bool ResumePosted = false;

        // Under Mutex: takes the waiter for a resume, once.
        std::coroutine_handle<> ClaimWaiter() {
            if (!Waiter || ResumePosted) return nullptr;
            ResumePosted = true;
            return Waiter;
        }
    };

public:
    Signal() : state_(std::make_shared<State>()) {}

    // Returns false when the signal was already set.
    template <class... V>
    bool Set(V&&... value) {
        std::coroutine_handle<> waiter;
        {
            std::lock_guard lock(state_->Mutex);
            if (state_->Value) return false;
            state_->Value.emplace(std::forward<V>(value)...);
            waiter = state_->ClaimWaiter();
        }
        if (waiter) Detail::PostResume(waiter);
        return true;
    }

    [[nodiscard]] bool IsSet() const {
        std::lock_guard lock(state_->Mutex);
        return state_->Value.has_value();
    }

    class Awaiter {
    public:
        Awaiter(std::shared_ptr<State> state, std::stop_token token) noexcept
            : state_(std::move(state)), token_(std::move(token)) {}

        bool await_ready() const {
            std::lock_guard lock(state_->Mutex);
            return state_->Value.has_value() || token_.stop_requested();
        }
        bool await_suspend(std::coroutine_handle<> awaiting) {
            {
                std::lock_guard lock(state_->Mutex);
                if (state_->Value) return false;
                if (state_->Waiter) throw std::logic_error("A signal has one awaiter at a time.");
                state_->Waiter = awaiting;
                state_->ResumePosted = false;
            }
            suspended_ = true;
            std::weak_ptr<State> weak = state_;
            onStop_.emplace(token_, [weak] {
                auto state = weak.lock();
                if (!state) return;
                std::coroutine_handle<> waiter;
                {
                    std::lock_guard lock(state->Mutex);
                    waiter = state->ClaimWaiter();
                }
                if (waiter) Detail::PostResume(waiter);
            });
            return true;
        }
        T await_resume() {
            onStop_.reset();  // waits for a stop callback running on another thread
            std::lock_guard lock(state_->Mutex);
            if (suspended_) {
                state_->Waiter = nullptr;
                state_->ResumePosted = false;
            }
            if (!state_->Value) throw Cancelled();
            if constexpr (std::is_void_v<T>) return;
            else return *state_->Value;
        }

    private:
        std::shared_ptr<State> state_;
        std::stop_token token_;
        std::optional<std::stop_callback<std::function<void()>>> onStop_;
        bool suspended_ = false;
    };

    Awaiter operator co_await() const noexcept { return Awaiter(state_, {}); }
    [[nodiscard]] Awaiter Wait(std::stop_token token) const noexcept { return Awaiter(state_, std::move(token)); }

private:
    std::shared_ptr<State> state_;
};

}  // namespace Vantorel::Ui
