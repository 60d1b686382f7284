#pragma once
// Task<T>: the coroutine type of every asynchronous UI handler.
//
// - Eager: calling an async function runs its body up to the first real suspension, like an
//   event handler.
// - Bodies run on the UI thread only. Work for other threads goes through Worker (Worker.h),
//   which runs a plain callable on the pool; so a task and its awaiter never race.
// - Completion never resumes the awaiter inline: the resume is posted to the dispatcher, one
//   queue hop per awaited completion. Stacks stay shallow and nothing relies on symmetric
//   transfer or on destroying a frame inside await_suspend (both compiler-sensitive).
// - A task is awaited by one coroutine at a time, or detached with Fire; a detached task
//   destroys itself when it ends and hands its exception to Dispatcher::OnUiError. A Task
//   object dropped while its body still runs is detached the same way.
// - An awaiter shares the frame until its resume: the owner may replace or drop the Task
//   (a member "loading_ = LoadAsync()") while an awaiter's resume is still queued.
//
// The g++ 12.2 rules for co_await expressions are in docs/ui-runtime.md.

#include "core/support/Cancel.h"
#include "ui/runtime/Dispatcher.h"

#include <coroutine>
#include <exception>
#include <optional>
#include <stdexcept>
#include <utility>

namespace Vantorel::Ui {

// Cancellation is the engine's: workers poll ThrowIfStopped, pages catch Cancelled.
using Core::Cancelled;
using Core::ThrowIfStopped;

template <class T = void>
class Task;

namespace Detail {

// A value or an exception, filled once and taken once.
template <class T>
class Outcome {
public:
    template <class U>
    void SetValue(U&& value) {
        value_.emplace(std::forward<U>(value));
    }
    void SetError(std::exception_ptr error) noexcept { error_ = std::move(error); }
    [[nodiscard]] bool Failed() const noexcept { return error_ != nullptr; }
    [[nodiscard]] const std::exception_ptr& Error() const noexcept { return error_; }
    T Take() {
        if (error_) std::rethrow_exception(error_);
        return std::move(*value_);
    }

private:
    std::optional<T> value_;
    std::exception_ptr error_;
};

template <>
class Outcome<void> {
public:
    void SetError(std::exception_ptr error) noexcept { error_ = std::move(error); }
    [[nodiscard]] bool Failed() const noexcept { return error_ != nullptr; }
    [[nodiscard]] const std::exception_ptr& Error() const noexcept { return error_; }
    void Take() const {
        if (error_) std::rethrow_exception(error_);
    }

private:
    std::exception_ptr error_;
};

// Posts "resume" for a handle; every resume in the runtime goes through here.
inline void PostResume(std::coroutine_handle<> handle) {
    Dispatcher::Post([handle] { handle.resume(); });
}

// Reports the exception of a finished task that nobody took, through the queue (as if the
// task had thrown from a posted action).
inline void ReportUnobserved(std::exception_ptr error) noexcept {
    if (!error) return;
    try {
        Dispatcher::Post([error] { std::rethrow_exception(error); });
    } catch (...) {
        Dispatcher::ReportUiError(error);
    }
}

// The frame's owners are counted: the Task object, and an awaiter from its suspension to
// its resume. So a task replaced by its owner while an awaiter's resume is still queued is
// not freed under that awaiter, and a running task dropped by its owner while awaited is
// freed after the awaiter took its outcome. A frame nobody owns any more ends by itself.
// UI thread only, like every coroutine body: the count needs no atomics.
class PromiseBase {
public:
    std::suspend_never initial_suspend() const noexcept { return {}; }

    class FinalAwaiter {
    public:
        FinalAwaiter() noexcept = default;
        bool await_ready() const noexcept { return false; }
        template <class Promise>
        void await_suspend(std::coroutine_handle<Promise> self) noexcept {
            PromiseBase& promise = self.promise();
            if (promise.continuation_) {
                PostResume(promise.continuation_);  // the awaiter's reference keeps the frame
            } else if (promise.owners_ == 0) {
                Dispatcher::Post([self] {
                    std::exception_ptr error = self.promise().ErrorOf();
                    self.destroy();
                    if (error) std::rethrow_exception(error);  // GuardedCall → OnUiError
                });
            }
        }
        void await_resume() const noexcept {}
    };
    FinalAwaiter final_suspend() const noexcept { return {}; }

    // Drops one owner of the frame; the last one of a finished frame destroys it and reports
    // an exception nobody took.
    template <class Promise>
    static void Release(std::coroutine_handle<Promise> handle) noexcept {
        Promise& promise = handle.promise();
        if (--promise.owners_ > 0 || !handle.done()) return;  // still owned, or it ends by itself
        std::exception_ptr error = promise.observed_ ? nullptr : promise.ErrorOf();
        handle.destroy();
        ReportUnobserved(std::move(error));
    }

    std::coroutine_handle<> continuation_;
    int owners_ = 1;         // the Task object, plus an awaiter while it waits
    bool observed_ = false;  // the outcome was handed to an awaiter or to Get
};

template <class T>
class Promise : public PromiseBase {
public:
    template <class U>
    void return_value(U&& value) {
        outcome_.SetValue(std::forward<U>(value));
    }
    void unhandled_exception() noexcept { outcome_.SetError(std::current_exception()); }
    [[nodiscard]] std::exception_ptr ErrorOf() const noexcept { return outcome_.Error(); }
    Outcome<T> outcome_;
};

template <>
class Promise<void> : public PromiseBase {
public:
    void return_void() noexcept {}
    void unhandled_exception() noexcept { outcome_.SetError(std::current_exception()); }
    [[nodiscard]] std::exception_ptr ErrorOf() const noexcept { return outcome_.Error(); }
    Outcome<void> outcome_;
};

}  // namespace Detail

template <class T>
class [[nodiscard]] Task {
public:
    class promise_type : public Detail::Promise<T> {
    public:
        Task get_return_object() noexcept { return Task(Handle::from_promise(*this)); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Task() noexcept = default;
    Task(Task&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
    Task& operator=(Task&& other) noexcept {
        if (this != &other) {
            Detach();
            handle_ = std::exchange(other.handle_, nullptr);
        }
        return *this;
    }
    Task(const Task&) = delete;
    Task& operator=(const Task&) = delete;
    ~Task() { Detach(); }

    [[nodiscard]] bool Done() const noexcept { return !handle_ || handle_.done(); }

    // Lets the task run on by itself; its exception, if nobody takes it, goes to OnUiError
    // (posted). An awaiter that is waiting still gets the outcome.
    void Detach() noexcept {
        if (Handle handle = std::exchange(handle_, nullptr)) Detail::PromiseBase::Release(handle);
    }

    // The result of a finished task (for code that found Done(), and tests): the value, or
    // its exception rethrown.
    T Get() {
        if (!handle_ || !handle_.done()) throw std::logic_error("The task has not finished.");
        handle_.promise().observed_ = true;
        return handle_.promise().outcome_.Take();
    }

    // Awaiting takes a share of the frame from the suspension to the resume.
    class Awaiter {
    public:
        explicit Awaiter(Handle handle) noexcept : handle_(handle) {}
        Awaiter(const Awaiter&) = delete;
        Awaiter& operator=(const Awaiter&) = delete;
        ~Awaiter() {
            if (!owning_) return;
            handle_.promise().continuation_ = nullptr;  // never resumed: nobody to resume
            Detail::PromiseBase::Release(handle_);
        }

        bool await_ready() const noexcept { return !handle_ || handle_.done(); }
        void await_suspend(std::coroutine_handle<> awaiting) {
            auto& promise = handle_.promise();
            if (promise.continuation_) throw std::logic_error("A task is awaited by one coroutine at a time.");
            promise.continuation_ = awaiting;
            ++promise.owners_;
            owning_ = true;
        }
        T await_resume() {
            if (!handle_) throw std::logic_error("An empty task was awaited.");
            // Released after the outcome was taken (also when it is an exception).
            struct Release {
                Awaiter& awaiter;
                ~Release() {
                    if (!std::exchange(awaiter.owning_, false)) return;
                    awaiter.handle_.promise().continuation_ = nullptr;
                    Detail::PromiseBase::Release(awaiter.handle_);
                }
            } release{*this};
            handle_.promise().observed_ = true;
            return handle_.promise().outcome_.Take();
        }

    private:
        Handle handle_;
        bool owning_ = false;
    };
    Awaiter operator co_await() const noexcept { return Awaiter(handle_); }

private:
    explicit Task(Handle handle) noexcept : handle_(handle) {}
    Handle handle_;
};

// The entry of an event handler into asynchronous code: the task runs on by itself, and an
// exception that escapes it reaches OnUiError.
template <class T>
void Fire(Task<T>&& task) noexcept {
    task.Detach();
}

}  // namespace Vantorel::Ui
