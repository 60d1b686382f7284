// The dispatcher's queue, its funnels and the UI thread's identity: no Windows here.
#include "ui/runtime/Dispatcher.h"

#include "core/support/Event.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"

#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vantorel::Ui {
namespace {

struct Queue {
    std::mutex Mutex;
    std::deque<Dispatcher::Action> Waiting;  // under Mutex
    bool WakePending = false;                // under Mutex: a wake is on its way
    std::function<void()> Wake;              // under Mutex; set by Attach
    std::atomic<std::thread::id> UiThread{};

    // UI thread only.
    std::deque<Dispatcher::Action> Batch;

    std::atomic<std::uint64_t> Posted{0}, Wakes{0};
};

// Never destroyed: workers may still post while the process exits after the main window closed.
Queue& Q() {
    static Queue* queue = new Queue;
    return *queue;
}

void SendWake(const std::function<void()>& wake) {
    Queue& q = Q();
    try {
        wake();
        ++q.Wakes;
        return;
    } catch (...) {
    }
    // Let the next Post try again rather than leave the queue waiting for a wake that never comes.
    std::lock_guard lock(q.Mutex);
    q.WakePending = false;
}

void ReportEventError(std::exception_ptr error) noexcept {
    if (Dispatcher::OnUiThread()) Dispatcher::ReportUiError(std::move(error));
    else Dispatcher::ReportBackgroundError(std::move(error));
}

void WriteUnhandled(void (*log)(const std::wstring&) noexcept, const std::wstring& line) noexcept {
    if (log) {
        log(line);
        return;
    }
    try {
        std::fputs((Core::Text::ToUtf8(line) + "\n").c_str(), stderr);
    } catch (...) {
    }
}

}  // namespace

void Dispatcher::Attach(std::function<void()> wake) {
    Queue& q = Q();
    const std::thread::id self = std::this_thread::get_id();
    std::thread::id none{};
    if (!q.UiThread.compare_exchange_strong(none, self) && none != self)
        throw std::logic_error("The UI dispatcher already belongs to another thread.");
    Core::EventErrors::SetSink(&ReportEventError);
    std::function<void()> sendNow;
    {
        std::lock_guard lock(q.Mutex);
        q.Wake = std::move(wake);
        // Actions posted before the host existed get their wake now.
        if (!q.Waiting.empty() && !q.WakePending && q.Wake) {
            q.WakePending = true;
            sendNow = q.Wake;
        }
    }
    if (sendNow) SendWake(sendNow);
}

bool Dispatcher::OnUiThread() noexcept { return Q().UiThread.load() == std::this_thread::get_id(); }

void Dispatcher::Post(Action action) {
    Queue& q = Q();
    std::function<void()> wake;
    {
        std::lock_guard lock(q.Mutex);
        q.Waiting.push_back(std::move(action));
        ++q.Posted;
        if (!q.WakePending && q.Wake) {
            q.WakePending = true;
            wake = q.Wake;
        }
    }
    if (wake) SendWake(wake);
}

void Dispatcher::Ui(Action action) {
    if (OnUiThread()) action();
    else Post(std::move(action));
}

// Runs what was queued when the wake arrived. A native modal loop inside an action (a message
// box, a menu, a window move) can drain again; it continues the same batch, so actions still
// start in the order posted. Actions posted meanwhile wait for the next wake, so input and
// painting are never starved by an action that posts itself again.
std::size_t Dispatcher::RunQueued() {
    Queue& q = Q();
    std::size_t ran = 0;
    {
        std::lock_guard lock(q.Mutex);
        q.WakePending = false;
        if (q.Batch.empty()) {
            q.Batch.swap(q.Waiting);
        } else {
            for (auto& action : q.Waiting) q.Batch.push_back(std::move(action));
            q.Waiting.clear();
        }
    }
    while (!q.Batch.empty()) {
        Action action = std::move(q.Batch.front());
        q.Batch.pop_front();
        GuardedCall(action);
        ++ran;
    }
    return ran;
}

bool Dispatcher::HasQueued() noexcept {
    Queue& q = Q();
    std::lock_guard lock(q.Mutex);
    return !q.Waiting.empty();
}

void Dispatcher::ReportUiError(std::exception_ptr error) noexcept {
    try {
        if (OnUiError) {
            OnUiError(error);
            return;
        }
    } catch (...) {
        error = std::current_exception();  // the funnel itself failed: log that instead
    }
    WriteUnhandled(unhandledLog_, L"UI error: " + Core::ExceptionText(error));
}

void Dispatcher::ReportBackgroundError(std::exception_ptr error) noexcept {
    try {
        if (OnBackgroundError) {
            OnBackgroundError(error);
            return;
        }
    } catch (...) {
        error = std::current_exception();
    }
    WriteUnhandled(unhandledLog_, L"Background error: " + Core::ExceptionText(error));
}

Dispatcher::Counters Dispatcher::Stats() noexcept {
    Queue& q = Q();
    return Counters{q.Posted.load(), q.Wakes.load()};
}

}  // namespace Vantorel::Ui
