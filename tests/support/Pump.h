#pragma once
// Drives the UI thread's message loop from a test, without showing a window: the runtime's
// queue, timers and every posted resume run inside it. The test thread must have called
// Ui::Dispatcher::Init (it is then the UI thread).

#include "ui/runtime/Task.h"

#include <chrono>
#include <functional>
#include <stdexcept>
#include <utility>

namespace Vantorel::Fixture {

// Runs messages until done() is true; false when the limit passed first.
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done,
                             std::chrono::milliseconds limit = std::chrono::seconds(30));
// Runs messages for the given time (to see that something does NOT happen).
void PumpFor(std::chrono::milliseconds time);
// Runs what is queued now, without waiting for anything else.
void PumpPending();

// Runs messages until the task finished, then returns its value or rethrows its exception.
// Throws std::runtime_error when the limit passed first.
template <class T>
T PumpUntil(Ui::Task<T>& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    if (!PumpUntil([&] { return task.Done(); }, limit)) throw std::runtime_error("The task did not finish in time.");
    return task.Get();
}
template <class T>
T PumpUntil(Ui::Task<T>&& task, std::chrono::milliseconds limit = std::chrono::seconds(30)) {
    return PumpUntil(task, limit);
}

}  // namespace Vantorel::Fixture
