#include "core/support/Cancel.h"
#include "core/support/Event.h"
#include "core/support/ExceptionText.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace Vantorel::Core {
namespace {

TEST(Event, SubscribersRunUntilTheirSubscriptionEnds) {
    Event<std::wstring> event;
    std::wstring seen;
    {
        auto sub = event.Subscribe([&](const std::wstring& s) { seen += s; });
        auto throwing = event.Subscribe([](const std::wstring&) { throw std::runtime_error("listener"); });
        event.Raise(L"a");
    }
    event.Raise(L"b");
    EXPECT_EQ(seen, L"a");
}

std::vector<std::wstring>* reportedErrors = nullptr;
void CollectError(std::exception_ptr error) noexcept { reportedErrors->push_back(ExceptionText(error)); }

TEST(Event, AThrowingHandlerReachesTheErrorSinkAndTheOthersStillRun) {
    std::vector<std::wstring> errors;
    reportedErrors = &errors;
    EventErrors::SetSink(&CollectError);
    Event<int> event;
    std::vector<int> seen;
    auto first = event.Subscribe([](const int& n) { throw std::runtime_error("listener " + std::to_string(n)); });
    auto second = event.Subscribe([&](const int& n) { seen.push_back(n); });
    event.Raise(1);
    event.Raise(2);
    EventErrors::SetSink(nullptr);
    event.Raise(3);  // no sink: dropped, and Raise still returns normally
    reportedErrors = nullptr;
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(errors, (std::vector<std::wstring>{L"std::runtime_error: listener 1", L"std::runtime_error: listener 2"}));
}

TEST(Event, HandlerMayUnsubscribeItself) {
    Event<int> event;
    int calls = 0;
    Subscription sub;
    sub = event.Subscribe([&](const int&) {
        ++calls;
        sub.Reset();
    });
    event.Raise(1);
    event.Raise(2);
    EXPECT_EQ(calls, 1);
}

TEST(Cancellation, SleepEndsEarlyWhenStopped) {
    std::stop_source source;
    // Most likely while the sleep below waits; a stop before it began ends it as well.
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    // An hour, far past the tests' patience: a sleep that ends within it was ended by the stop.
    EXPECT_FALSE(SleepFor(std::chrono::hours(1), source.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, Fixture::Patience());
    stopper.join();
    EXPECT_TRUE(SleepFor(std::chrono::milliseconds(1)));
    EXPECT_THROW(ThrowIfStopped(source.get_token()), Cancelled);
}

TEST(ExceptionText, NamesTypeAndMessage) {
    try {
        throw std::invalid_argument("bad input");
    } catch (...) {
        const std::wstring text = ExceptionText(std::current_exception());
        EXPECT_NE(text.find(L"invalid_argument"), std::wstring::npos) << text;
        EXPECT_NE(text.find(L"bad input"), std::wstring::npos) << text;
    }
    EXPECT_EQ(ExceptionText(nullptr), L"Unknown error.");
}

}  // namespace
}  // namespace Vantorel::Core
