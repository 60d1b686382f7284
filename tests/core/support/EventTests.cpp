#include "core/support/Cancel.h"
#include "core/support/Event.h"
#include "core/support/ExceptionText.h"

#include <gtest/gtest.h>

#include <chrono>
#include <stdexcept>
#include <thread>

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
    std::thread stopper([&] {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        source.request_stop();
    });
    const auto start = std::chrono::steady_clock::now();
    EXPECT_FALSE(SleepFor(std::chrono::seconds(20), source.get_token()));
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(10));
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
