#pragma once
// The tests' waits for an event: each gives up after Patience() and then fails the test at the
// line that waited, which names what it waited for (gtest adds the expression of the assertion
// around it). Portable (header only): the native tests use it too; the UI thread's wait, which
// runs messages meanwhile, is PumpUntil (Pump.h).

#include "support/Patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <exception>
#include <source_location>
#include <thread>

namespace Vantorel::Fixture {

// Fails the test at the line of a wait that reached its limit.
inline void ReportGaveUp(const std::source_location& where, std::chrono::milliseconds limit = Patience()) {
    ADD_FAILURE_AT(where.file_name(), static_cast<int>(where.line()))
        << "Gave up waiting here after " << limit.count() / 1000
        << " s, the tests' patience (VANTOREL_TEST_PATIENCE multiplies it): what this line waits for never came.";
}

// Thrown by a wait that should have given a value and gave up instead (the test failed already).
struct GaveUp : std::exception {
    [[nodiscard]] const char* what() const noexcept override { return "a wait reached the tests' patience"; }
};

// Polls `done` on this thread, a few milliseconds apart, until it holds; false when Patience()
// passed first. For threads that run no messages: the UI thread pumps with PumpUntil.
template <class Done>
[[nodiscard]] bool WaitUntil(Done&& done, std::source_location where = std::source_location::current()) {
    const auto end = std::chrono::steady_clock::now() + Patience();
    while (!done()) {
        if (std::chrono::steady_clock::now() >= end) {
            ReportGaveUp(where);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

}  // namespace Vantorel::Fixture
