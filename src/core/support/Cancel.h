#pragma once
// Cancellation is a std::stop_token handed down to the work; long work polls it and
// ends by throwing Cancelled, which the page that started the work reports.

#include <chrono>
#include <exception>
#include <stop_token>

namespace Vantorel::Core {

struct Cancelled : std::exception {
    const char* what() const noexcept override { return "The operation was canceled."; }
};

inline void ThrowIfStopped(const std::stop_token& token) {
    if (token.stop_requested()) throw Cancelled();
}

// Waits the given time or until a stop is requested; false when stopped.
bool SleepFor(std::chrono::milliseconds duration, const std::stop_token& token = {});

}  // namespace Vantorel::Core
