#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <windows.h>

#include <stop_token>
#include <string>
#include <thread>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiSignal : public RuntimeFixture {};

Task<std::wstring> Await(Signal<std::wstring> signal, DWORD& resumedOn) {
    std::wstring value = co_await signal;
    resumedOn = ::GetCurrentThreadId();
    co_return value;
}

Task<int> AwaitUntilStopped(Signal<int> signal, std::stop_token token) { co_return co_await signal.Wait(token); }

Task<> AwaitVoid(Signal<> signal) { co_await signal; }

TEST_F(UiSignal, ASignalSetBeforehandIsReadWithoutSuspending) {
    Signal<std::wstring> signal;
    EXPECT_TRUE(signal.Set(L"first"));
    EXPECT_FALSE(signal.Set(L"second"));
    EXPECT_TRUE(signal.IsSet());
    DWORD resumedOn = 0;
    Task<std::wstring> task = Await(signal, resumedOn);
    ASSERT_TRUE(task.Done());
    EXPECT_EQ(task.Get(), L"first");
}

TEST_F(UiSignal, SetFromAWorkerResumesOnTheUiThread) {
    Signal<std::wstring> signal;
    DWORD resumedOn = 0;
    Task<std::wstring> task = Await(signal, resumedOn);
    std::thread([signal]() mutable { signal.Set(L"from a worker thread"); }).join();
    EXPECT_FALSE(task.Done()) << "resumed without the queue";
    EXPECT_EQ(PumpUntil(task), L"from a worker thread");
    EXPECT_EQ(resumedOn, ::GetCurrentThreadId());
}

TEST_F(UiSignal, AStoppedWaitThrowsCancelledAndTheSignalCanBeAwaitedAgain) {
    Signal<int> signal;
    std::stop_source source;
    Task<int> first = AwaitUntilStopped(signal, source.get_token());
    source.request_stop();
    EXPECT_THROW(PumpUntil(first), Cancelled);

    Task<int> second = AwaitUntilStopped(signal, {});
    EXPECT_TRUE(signal.Set(3));
    EXPECT_EQ(PumpUntil(second), 3);
}

TEST_F(UiSignal, AValueSetBeforeTheStopWins) {
    Signal<int> signal;
    std::stop_source source;
    Task<int> task = AwaitUntilStopped(signal, source.get_token());
    signal.Set(9);
    source.request_stop();
    EXPECT_EQ(PumpUntil(task), 9);
}

TEST_F(UiSignal, VoidSignalAndOneAwaiterAtATime) {
    Signal<> signal;
    Task<> first = AwaitVoid(signal);
    Task<> second = AwaitVoid(signal);
    ASSERT_TRUE(second.Done());
    EXPECT_THROW(second.Get(), std::logic_error);
    signal.Set();
    EXPECT_NO_THROW(PumpUntil(first));
}

}  // namespace
}  // namespace Vantorel::Ui
