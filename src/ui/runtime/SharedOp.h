#pragma once
// SharedOp: at most one run of an operation at a time; callers that arrive while it runs
// wait for that run instead of starting another (two reload requests during a load → one load).
//
//   Task<> AppState::ReloadAsync() { co_await reload_.Share([&] { return LoadCore(); }); }
//
// Every waiter resumes through the dispatcher queue when the run ends, and sees the run's
// exception rethrown. UI thread only; the SharedOp must outlive its runs.

#include "ui/runtime/Task.h"

#include <coroutine>
#include <exception>
#include <stdexcept>
#include <type_traits>
#include <vector>

namespace Vantorel::Ui {

class SharedOp {
public:
    SharedOp() = default;
    SharedOp(const SharedOp&) = delete;
    SharedOp& operator=(const SharedOp&) = delete;
    // Waiters still waiting get Cancelled.
    ~SharedOp() {
        if (!waiters_.empty()) End(std::make_exception_ptr(Cancelled()));
    }

    [[nodiscard]] bool Running() const noexcept { return running_; }

    void Begin() {
        if (running_) throw std::logic_error("The shared operation is already running.");
        running_ = true;
    }
    // Ends the run: every waiter resumes (through the queue) and gets the error, if any.
    void End(std::exception_ptr error = nullptr) {
        running_ = false;
        std::vector<Waiter*> waiters;
        waiters.swap(waiters_);
        for (Waiter* waiter : waiters) {
            waiter->error_ = error;
            Detail::PostResume(waiter->awaiting_);
        }
    }

    class Waiter {
    public:
        explicit Waiter(SharedOp& op) noexcept : op_(op) {}
        bool await_ready() const noexcept { return !op_.running_; }
        void await_suspend(std::coroutine_handle<> awaiting) {
            awaiting_ = awaiting;
            op_.waiters_.push_back(this);
        }
        void await_resume() const {
            if (error_) std::rethrow_exception(error_);
        }

    private:
        friend class SharedOp;
        SharedOp& op_;
        std::coroutine_handle<> awaiting_;
        std::exception_ptr error_;
    };
    // Awaitable: finishes at once when nothing runs, else when the running run ends.
    [[nodiscard]] Waiter Wait() noexcept { return Waiter(*this); }

    // Starts start() (a function returning Task<void>) unless a run is going on, and waits for
    // whichever run it joined.
    template <class F>
    Task<void> Share(F start) {
        static_assert(std::is_trivially_destructible_v<F>,
                      "SharedOp::Share: capture by reference ([&]); see docs/ui-runtime.md");
        if (running_) {
            co_await Wait();
            co_return;
        }
        Begin();
        try {
            co_await start();
        } catch (...) {
            End(std::current_exception());
            throw;
        }
        End();
    }

private:
    bool running_ = false;
    std::vector<Waiter*> waiters_;
};

}  // namespace Vantorel::Ui
