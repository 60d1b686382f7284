#pragma once
// From a UI task to the worker pool and back.
//
//   auto list = co_await Worker([&] { return Inventory::Load(token); });
//
// Worker runs fn on the pool and posts the resume of the awaiting task; the value (or the
// exception fn threw) comes out of the co_await on the UI thread. fn must capture by
// reference ("[&]"): the awaiting frame outlives the worker, and g++ 12.2 destroys a lambda
// with by-value captures in a co_await expression twice (docs/ui-runtime.md).
//
// RunBackground(fn) is for work nobody awaits: fn is kept by value, and an exception goes
// to OnBackgroundError (logged only).

#include "ui/runtime/Task.h"
#include "ui/runtime/WorkerPool.h"

#include <coroutine>
#include <type_traits>
#include <utility>

namespace Vantorel::Ui {
namespace Detail {

template <class F, class R>
class WorkerAwaiter {
public:
    explicit WorkerAwaiter(F fn) noexcept : fn_(fn) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> awaiting) {
        WorkerPool::Shared().Submit([this, awaiting] {
            try {
                if constexpr (std::is_void_v<R>) fn_();
                else outcome_.SetValue(fn_());
            } catch (...) {
                outcome_.SetError(std::current_exception());
            }
            PostResume(awaiting);  // the queue's lock orders the outcome before the resume
        });
    }
    R await_resume() { return outcome_.Take(); }

private:
    F fn_;
    Outcome<R> outcome_;
};

}  // namespace Detail

template <class F>
[[nodiscard]] auto Worker(F fn) {
    static_assert(std::is_trivially_destructible_v<F>,
                  "Worker: capture by reference ([&]); see docs/ui-runtime.md");
    return Detail::WorkerAwaiter<F, std::invoke_result_t<F&>>(fn);
}

template <class F>
void RunBackground(F fn) {
    WorkerPool::Shared().Submit([fn = std::move(fn)]() mutable {
        try {
            fn();
        } catch (...) {
            Dispatcher::ReportBackgroundError(std::current_exception());
        }
    });
}

}  // namespace Vantorel::Ui
