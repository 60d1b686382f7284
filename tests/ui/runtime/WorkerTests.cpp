#include "ui/runtime/Delay.h"
#include "ui/runtime/Worker.h"

#include "RuntimeFixture.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <stdexcept>
#include <stop_token>
#include <string>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiWorker : public RuntimeFixture {};

struct Threads {
    DWORD worker = 0, resumed = 0;
};

Task<std::wstring> RoundTrip(Threads& threads) {
    std::wstring text = co_await Worker([&] {
        threads.worker = ::GetCurrentThreadId();
        return std::wstring(L"made on a worker, long enough to live on the heap");
    });
    threads.resumed = ::GetCurrentThreadId();
    co_return text;
}

TEST_F(UiWorker, RunsOnThePoolAndResumesOnTheUiThread) {
    Threads threads;
    EXPECT_EQ(PumpUntil(RoundTrip(threads)), L"made on a worker, long enough to live on the heap");
    EXPECT_NE(threads.worker, 0u);
    EXPECT_NE(threads.worker, ::GetCurrentThreadId());
    EXPECT_EQ(threads.resumed, ::GetCurrentThreadId());
}

Task<int> VoidWorkers(int count) {
    std::atomic<int> done{0};
    for (int i = 0; i < count; ++i) co_await Worker([&] { ++done; });
    co_return done.load();
}

TEST_F(UiWorker, AwaitsWorkersInSequence) { EXPECT_EQ(PumpUntil(VoidWorkers(50)), 50); }

Task<std::string> CatchesWorkerError() {
    try {
        (void)co_await Worker([&]() -> int { throw std::runtime_error("worker failed"); });
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
    co_return "nothing thrown";
}

Task<int> LetsWorkerErrorEscape() { co_return co_await Worker([&]() -> int { throw std::out_of_range("escaped"); }); }

TEST_F(UiWorker, WorkerExceptionsReachTheAwaiter) {
    EXPECT_EQ(PumpUntil(CatchesWorkerError()), "worker failed");
    EXPECT_THROW(PumpUntil(LetsWorkerErrorEscape()), std::out_of_range);
    EXPECT_TRUE(UiErrors().empty());
    EXPECT_TRUE(BackgroundErrors().empty());
}

Task<bool> StoppedWorker(std::stop_token token, std::atomic<bool>& started) {
    try {
        co_await Worker([&] {
            started = true;
            for (;;) {
                ThrowIfStopped(token);
                ::Sleep(1);
            }
        });
    } catch (const Cancelled&) {
        co_return true;
    }
    co_return false;
}

TEST_F(UiWorker, APollingWorkerEndsWithCancelledWhenStopped) {
    std::stop_source source;
    std::atomic<bool> started{false};
    Task<bool> task = StoppedWorker(source.get_token(), started);
    ASSERT_TRUE(PumpUntil([&] { return started.load(); }));
    source.request_stop();
    EXPECT_TRUE(PumpUntil(task));
}

TEST_F(UiWorker, RunBackgroundKeepsItsCapturesAndReportsToOnBackgroundError) {
    auto shared = std::make_shared<int>(7);
    std::atomic<int> seen{0};
    RunBackground([shared, &seen] { seen = *shared; });
    shared.reset();
    RunBackground([] { throw std::runtime_error("background failed"); });
    ASSERT_TRUE(PumpUntil([&] { return seen == 7 && !BackgroundErrors().empty(); }));
    EXPECT_EQ(BackgroundErrors(), (std::vector<std::wstring>{L"std::runtime_error: background failed"}));
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
