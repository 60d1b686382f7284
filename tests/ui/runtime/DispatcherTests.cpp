#include "ui/runtime/Dispatcher.h"

#include "RuntimeFixture.h"

#include <windows.h>

#include <array>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiDispatcher : public RuntimeFixture {};

TEST_F(UiDispatcher, PostsFromFourThreadsArriveCompleteAndInPerThreadOrder) {
    constexpr int kThreads = 4, kEach = 25'000;
    std::array<std::vector<int>, kThreads> seen;
    int total = 0;
    const auto before = Dispatcher::Stats();
    {
        std::vector<std::jthread> posters;
        for (int t = 0; t < kThreads; ++t)
            posters.emplace_back([&, t] {
                for (int i = 0; i < kEach; ++i)
                    Dispatcher::Post([&, t, i] {
                        seen[t].push_back(i);
                        ++total;
                    });
            });
        ASSERT_TRUE(PumpUntil([&] { return total == kThreads * kEach; }));
    }
    for (int t = 0; t < kThreads; ++t) {
        ASSERT_EQ(seen[t].size(), static_cast<size_t>(kEach));
        for (int i = 0; i < kEach; ++i) ASSERT_EQ(seen[t][i], i) << "thread " << t;
    }
    const auto after = Dispatcher::Stats();
    EXPECT_EQ(after.Posted - before.Posted, static_cast<std::uint64_t>(kThreads * kEach));
    EXPECT_LE(after.Wakes - before.Wakes, after.Posted - before.Posted);
}

TEST_F(UiDispatcher, OneWakePerEmptyToNonEmptyChange) {
    std::vector<int> order;
    const auto before = Dispatcher::Stats().Wakes;
    for (int i = 0; i < 1000; ++i) Dispatcher::Post([&, i] { order.push_back(i); });
    EXPECT_EQ(Dispatcher::Stats().Wakes, before + 1);
    PumpPending();
    ASSERT_EQ(order.size(), 1000u);
    for (int i = 0; i < 1000; ++i) ASSERT_EQ(order[i], i);

    Dispatcher::Post([] {});
    EXPECT_EQ(Dispatcher::Stats().Wakes, before + 2);
    PumpPending();
}

TEST_F(UiDispatcher, ANestedMessageLoopKeepsThePostedOrder) {
    std::vector<std::string> log;
    Dispatcher::Post([&] {
        log.push_back("A starts");
        Dispatcher::Post([&] { log.push_back("D"); });
        PumpPending();  // as a message box or a menu loop would
        log.push_back("A ends");
    });
    Dispatcher::Post([&] { log.push_back("B"); });
    Dispatcher::Post([&] { log.push_back("C"); });
    PumpPending();
    EXPECT_EQ(log, (std::vector<std::string>{"A starts", "B", "C", "D", "A ends"}));
}

TEST_F(UiDispatcher, UiRunsAtOnceOnTheUiThreadAndPostsFromOthers) {
    bool ran = false;
    Dispatcher::Ui([&] { ran = true; });
    EXPECT_TRUE(ran);
    EXPECT_TRUE(Dispatcher::OnUiThread());

    DWORD ranOn = 0;
    bool ranBeforeReturn = true, workerIsUiThread = true;
    std::thread([&] {
        workerIsUiThread = Dispatcher::OnUiThread();
        Dispatcher::Ui([&] { ranOn = ::GetCurrentThreadId(); });
        ranBeforeReturn = ranOn != 0;
    }).join();
    EXPECT_FALSE(workerIsUiThread);
    EXPECT_FALSE(ranBeforeReturn);
    PumpPending();
    EXPECT_EQ(ranOn, ::GetCurrentThreadId());
}

TEST_F(UiDispatcher, AThrowingActionGoesToOnUiErrorAndTheQueueGoesOn) {
    bool after = false;
    Dispatcher::Post([] { throw std::runtime_error("action failed"); });
    Dispatcher::Post([&] { after = true; });
    PumpPending();
    EXPECT_TRUE(after);
    EXPECT_EQ(UiErrors(), (std::vector<std::wstring>{L"std::runtime_error: action failed"}));
}

TEST_F(UiDispatcher, GuardedCallReportsAndReturnsTheFallback) {
    const long result = GuardedCall([]() -> long { throw std::invalid_argument("bad message"); }, -1L);
    EXPECT_EQ(result, -1);
    EXPECT_EQ(GuardedCall([] { return 5L; }, -1L), 5);
    GuardedCall([] { throw 42; });
    const auto errors = UiErrors();
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_EQ(errors[0], L"std::invalid_argument: bad message");
    EXPECT_EQ(errors[1], L"Unknown error (not a standard exception).");
}

}  // namespace
}  // namespace Vantorel::Ui
