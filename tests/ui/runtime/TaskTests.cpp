#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <stdexcept>
#include <string>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpPending;
using Fixture::PumpUntil;
using Fixture::RuntimeFixture;

using Log = std::vector<std::string>;

class UiTask : public RuntimeFixture {};

Task<int> Child(Signal<int> go, Log& log) {
    log.push_back("child start");
    const int value = co_await go;
    log.push_back("child resumed");
    Dispatcher::Post([&log] { log.push_back("posted by child"); });
    co_return value * 2;
}

Task<int> Parent(Signal<int> go, Log& log) {
    log.push_back("parent start");
    const int value = co_await Child(go, log);
    log.push_back("parent resumed");
    co_return value + 1;
}

TEST_F(UiTask, RunsEagerlyAndEveryResumeGoesThroughTheQueue) {
    Log log;
    Signal<int> go;
    Task<int> task = Parent(go, log);
    EXPECT_EQ(log, (Log{"parent start", "child start"}));
    EXPECT_FALSE(task.Done());

    const auto before = Dispatcher::Stats().Posted;
    go.Set(20);
    EXPECT_EQ(log.size(), 2u) << "Set resumed the awaiter inline";
    EXPECT_EQ(Dispatcher::Stats().Posted, before + 1);

    EXPECT_EQ(PumpUntil(task), 41);
    // The child's completion posted the parent's resume after the child's own post.
    EXPECT_EQ(log, (Log{"parent start", "child start", "child resumed", "posted by child", "parent resumed"}));
}

Task<int> Immediate(int value) { co_return value; }

Task<int> AwaitsFinished(Log& log) {
    const int value = co_await Immediate(5);
    log.push_back("after");
    co_return value;
}

TEST_F(UiTask, AwaitingAFinishedTaskDoesNotSuspend) {
    Log log;
    Task<int> task = AwaitsFinished(log);
    EXPECT_TRUE(task.Done());
    EXPECT_EQ(log, (Log{"after"}));
    EXPECT_EQ(task.Get(), 5);
}

Task<int> ThrowsAfter(Signal<> go, std::string message) {
    co_await go;
    throw std::runtime_error(message);
}

Task<std::string> Catches(Signal<> go) {
    try {
        co_await ThrowsAfter(go, "inner failed");
    } catch (const std::runtime_error& e) {
        co_return e.what();
    }
    co_return "nothing thrown";
}

TEST_F(UiTask, ExceptionReachesTheAwaiterAndNotTheFunnel) {
    Signal<> go;
    Task<std::string> task = Catches(go);
    go.Set();
    EXPECT_EQ(PumpUntil(task), "inner failed");
    PumpPending();
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(UiTask, GetRethrowsAndRefusesAnUnfinishedTask) {
    Signal<> go;
    Task<int> task = ThrowsAfter(go, "get failed");
    EXPECT_THROW(task.Get(), std::logic_error);
    go.Set();
    EXPECT_THROW(PumpUntil(task), std::runtime_error);
}

struct FrameProbe {
    int& destroyed;
    explicit FrameProbe(int& counter) : destroyed(counter) {}
    ~FrameProbe() { ++destroyed; }
};

Task<> Handler(Signal<> go, int& destroyed, bool fail) {
    FrameProbe probe(destroyed);
    co_await go;
    if (fail) throw std::runtime_error("handler failed");
}

Task<> FailsAtOnce() {
    throw std::runtime_error("failed before any suspension");
    co_return;
}

TEST_F(UiTask, FireSendsEscapingExceptionsToOnUiErrorAndFreesTheFrame) {
    int destroyed = 0;
    Signal<> ok, failing;
    Fire(Handler(ok, destroyed, false));
    Fire(Handler(failing, destroyed, true));
    Fire(FailsAtOnce());
    EXPECT_EQ(destroyed, 0);

    ok.Set();
    failing.Set();
    ASSERT_TRUE(PumpUntil([&] { return destroyed == 2 && UiErrors().size() == 2; }));
    const auto errors = UiErrors();
    EXPECT_EQ(errors[0], L"std::runtime_error: failed before any suspension");
    EXPECT_EQ(errors[1], L"std::runtime_error: handler failed");
}

TEST_F(UiTask, ADroppedRunningTaskRunsOnDetached) {
    int destroyed = 0;
    Signal<> go;
    { Task<> dropped = Handler(go, destroyed, true); }
    go.Set();
    ASSERT_TRUE(PumpUntil([&] { return destroyed == 1 && UiErrors().size() == 1; }));
    EXPECT_EQ(UiErrors()[0], L"std::runtime_error: handler failed");
}

TEST_F(UiTask, AFinishedFailedTaskThatNobodyAwaitedIsReportedOnce) {
    { Task<> dropped = FailsAtOnce(); }
    ASSERT_TRUE(PumpUntil([&] { return !UiErrors().empty(); }));
    PumpPending();
    EXPECT_EQ(UiErrors().size(), 1u);
}

}  // namespace
}  // namespace Vantorel::Ui
