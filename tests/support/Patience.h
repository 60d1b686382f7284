#pragma once
// How long a test, or a program it starts as a stand-in, waits for an event before it gives
// up. Every such wait is a safety net against a hang, never a measure of speed: one limit for
// all of them, long enough for a machine that other work starves. VANTOREL_TEST_PATIENCE
// multiplies it (3 for a machine slower still; 0.25 for a hang to show sooner). A wait for
// something that itself holds several waits (another run of a test program) takes a multiple.
// Portable and without the test framework: the native tests and the stand-in programs use it.

#include <chrono>
#include <cstdint>
#include <cstdlib>

namespace Vantorel::Fixture {

[[nodiscard]] inline std::chrono::milliseconds Patience() {
    static const std::chrono::milliseconds limit = [] {
        double factor = 1;
        if (const char* text = std::getenv("VANTOREL_TEST_PATIENCE")) {
            char* end = nullptr;
            const double given = std::strtod(text, &end);
            if (end != text && given > 0) factor = given;
        }
        return std::chrono::milliseconds(static_cast<int64_t>(120'000 * factor));
    }();
    return limit;
}

// The same limit in milliseconds, as Windows' waits and the program's own runner take it.
[[nodiscard]] inline int32_t PatienceMs(int times = 1) { return static_cast<int32_t>(Patience().count() * times); }

}  // namespace Vantorel::Fixture
