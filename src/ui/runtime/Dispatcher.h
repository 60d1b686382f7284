#pragma once
// The UI thread's work queue: one locked FIFO drained by a message-only window. Workers hand
// work back to the UI thread only through it, and every coroutine resume goes through it.
//
// A Post wakes the window with one WM_APP message only when no wake is outstanding, so a
// burst of posts costs one message: the Windows post queue holds at most 10,000 messages
// per thread, and a message per action would overflow it under a busy worker.
//
// Every posted action, timer callback and detached task runs inside GuardedCall, which hands
// an escaping exception to OnUiError; a C++ exception must never unwind through user32.
//
// The queue itself needs no Windows (Dispatcher.cpp, also built natively for the sanitizer
// tests); the message-only window and the timers are in DispatcherSystem.cpp.

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <utility>

namespace Vantorel::Ui {

class Dispatcher {
public:
    using Action = std::function<void()>;
    using TimerId = std::uintptr_t;

    // Creates the dispatcher window on the calling thread, which becomes the UI thread.
    // Again on the same thread: nothing. Actions posted before Init run after it.
    static void Init();
    // For a host that drains the queue itself (Init uses it; the portable tests too): makes
    // the calling thread the UI thread. `wake` is called, from any thread and outside the
    // queue's lock, when actions wait and no wake is outstanding; the host then calls
    // RunQueued on the UI thread. Again on the same thread: replaces the wake.
    static void Attach(std::function<void()> wake);
    // Runs the actions that were queued when the wake came (UI thread); returns how many ran.
    static std::size_t RunQueued();
    // Actions wait to run (posted since the last RunQueued): work is still coming back to the
    // UI thread. Any thread.
    [[nodiscard]] static bool HasQueued() noexcept;
    [[nodiscard]] static bool OnUiThread() noexcept;

    // From any thread: queues the action for the UI thread and returns at once. Actions run
    // in the order posted; two posts from one thread are never reordered.
    static void Post(Action action);
    // On the UI thread: runs the action before returning (an exception reaches the caller).
    // Elsewhere: posts it.
    static void Ui(Action action);

    // UI thread only: runs the action once after the time (at least 10 ms: a USER_TIMER_MINIMUM
    // Windows timer). The id is never 0.
    [[nodiscard]] static TimerId StartTimer(unsigned milliseconds, Action action);
    // Forgets the timer: its action will not run. Unknown or finished ids are ignored.
    static void StopTimer(TimerId id) noexcept;

    // The two funnels, set once on the UI thread before any worker starts. OnUiError runs on
    // the UI thread, OnBackgroundError on the worker that failed. While unset, errors are
    // written to the activity log (once Init ran; before, to the standard error stream).
    // An exception that escapes a Core::Event handler reaches OnUiError when the event was
    // raised on the UI thread and OnBackgroundError otherwise.
    static inline std::function<void(std::exception_ptr)> OnUiError, OnBackgroundError;
    static void ReportUiError(std::exception_ptr error) noexcept;
    static void ReportBackgroundError(std::exception_ptr error) noexcept;

    struct Counters {
        std::uint64_t Posted = 0;  // actions queued by Post
        std::uint64_t Wakes = 0;   // WM_APP messages sent for them
    };
    [[nodiscard]] static Counters Stats() noexcept;

private:
    friend class DispatcherWindow;
    // Where an error goes when its funnel is unset.
    static inline void (*unhandledLog_)(const std::wstring& line) noexcept = nullptr;
};

// The boundary of every window procedure, subclass procedure and custom-draw handler: runs
// fn and sends any exception to OnUiError. The second form returns onError after a failure.
template <class F>
void GuardedCall(F&& fn) noexcept {
    try {
        std::forward<F>(fn)();
    } catch (...) {
        Dispatcher::ReportUiError(std::current_exception());
    }
}

template <class F, class R>
R GuardedCall(F&& fn, R onError) noexcept {
    try {
        return std::forward<F>(fn)();
    } catch (...) {
        Dispatcher::ReportUiError(std::current_exception());
        return onError;
    }
}

}  // namespace Vantorel::Ui
