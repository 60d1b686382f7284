#include "ui/runtime/Delay.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <windows.h>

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

// The waits are a minute long and the pump gives up after 30 s: finishing at all means early.
TEST_F(UiDelay, StoppedFromTheUiThreadEndsEarlyWithFalse) {
    std::stop_source source;
    Task<bool> waiting = Wait(60'000, source.get_token());
    Fire(StopAfter(30, source));
    EXPECT_FALSE(PumpUntil(waiting));
}

TEST_F(UiDelay, StoppedFromAnotherThreadEndsEarlyWithFalse) {
    std::stop_source source;
    Task<bool> waiting = Wait(60'000, source.get_token());
    std::jthread stopper([&] {
        ::Sleep(20);
        source.request_stop();
    });
    EXPECT_FALSE(PumpUntil(waiting));
}

TEST_F(UiDelay, AnAlreadyStoppedTokenDoesNotSuspend) {
    std::stop_source source;
    source.request_stop();
    Task<bool> waiting = Wait(60'000, source.get_token());
    ASSERT_TRUE(waiting.Done());
    EXPECT_FALSE(waiting.Get());
}

TEST_F(UiDelay, TimersFireOnceAndStoppedTimersNever) {
    int fired = 0, stopped = 0;
    (void)Dispatcher::StartTimer(10, [&] { ++fired; });
    const auto id = Dispatcher::StartTimer(10, [&] { ++stopped; });
    Dispatcher::StopTimer(id);
    PumpFor(std::chrono::milliseconds(150));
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
