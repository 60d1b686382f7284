#pragma once
// Drives the UI thread's message loop from a test, without showing a window: the runtime's
// queue, timers and every posted resume run inside it. The test thread must have called
// Ui::Dispatcher::Init (it is then the UI thread).

#include "support/Wait.h"
#include "ui/runtime/Task.h"

#include <chrono>
#include <functional>
#include <source_location>

namespace Vantorel::Fixture {

// Runs messages until done() is true. A wait for an event: when the limit passes first, it
// fails the test at the caller's line and returns false. The limit is Patience(), or a multiple
// of it for a wait that covers a whole run of real programs (an uninstaller, then the scan).
[[nodiscard]] bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = Patience(),
                             std::source_location where = std::source_location::current());
// Runs messages for the given time, to see that something does NOT happen: only where no event
// can be awaited instead, and only for a check that a slower machine passes as easily.
void PumpFor(std::chrono::milliseconds time);
// Runs what is queued now, without waiting for anything else.
void PumpPending();

// Runs messages until the task finished, then returns its value or rethrows its exception.
// Throws GaveUp, after failing the test, when the limit passed first.
template <class T>
T PumpUntil(Ui::Task<T>& task, std::chrono::milliseconds limit = Patience(),
            std::source_location where = std::source_location::current()) {
    if (!PumpUntil([&] { return task.Done(); }, limit, where)) throw GaveUp();
    return task.Get();
}
template <class T>
T PumpUntil(Ui::Task<T>&& task, std::chrono::milliseconds limit = Patience(),
            std::source_location where = std::source_location::current()) {
    return PumpUntil(task, limit, where);
}

}  // namespace Vantorel::Fixture
