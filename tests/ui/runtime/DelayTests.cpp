#include "ui/runtime/Delay.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <stop_token>
#include <thread>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpFor;
using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiDelay : public RuntimeFixture {};

Task<bool> Wait(unsigned milliseconds, std::stop_token token) { co_return co_await Delay(milliseconds, token); }

Task<> StopAfter(unsigned milliseconds, std::stop_source& source) {
    (void)co_await Delay(milliseconds);
    source.request_stop();
}

TEST_F(UiDelay, ElapsesWithTrue) { EXPECT_TRUE(PumpUntil(Wait(20, {}))); }

// The waits are an hour long, far past the pump's patience: finishing at all means early.
constexpr unsigned kHour = 3'600'000;

TEST_F(UiDelay, StoppedFromTheUiThreadEndsEarlyWithFalse) {
    std::stop_source source;
    Task<bool> waiting = Wait(kHour, source.get_token());
    Fire(StopAfter(30, source));
    EXPECT_FALSE(PumpUntil(waiting));
}

TEST_F(UiDelay, StoppedFromAnotherThreadEndsEarlyWithFalse) {
    std::stop_source source;
    Task<bool> waiting = Wait(kHour, source.get_token());  // suspended: a task starts at once
    std::jthread stopper([&] { source.request_stop(); });
    EXPECT_FALSE(PumpUntil(waiting));
}

TEST_F(UiDelay, AnAlreadyStoppedTokenDoesNotSuspend) {
    std::stop_source source;
    source.request_stop();
    Task<bool> waiting = Wait(kHour, source.get_token());
    ASSERT_TRUE(waiting.Done());
    EXPECT_FALSE(waiting.Get());
}

TEST_F(UiDelay, TimersFireOnceAndStoppedTimersNever) {
    int fired = 0, stopped = 0;
    (void)Dispatcher::StartTimer(10, [&] { ++fired; });
    const auto id = Dispatcher::StartTimer(10, [&] { ++stopped; });
    Dispatcher::StopTimer(id);
    ASSERT_TRUE(PumpUntil([&] { return fired > 0; }));
    PumpFor(std::chrono::milliseconds(150));  // time for a second firing, or the stopped timer's
    EXPECT_EQ(fired, 1);
    EXPECT_EQ(stopped, 0);

    std::exception_ptr fromWorker;
    std::thread([&] {
        try {
            (void)Dispatcher::StartTimer(10, [] {});
        } catch (...) {
            fromWorker = std::current_exception();
        }
    }).join();
    EXPECT_THROW(std::rethrow_exception(fromWorker), std::logic_error);
}

}  // namespace
}  // namespace Vantorel::Ui
