#include "ui/runtime/SharedOp.h"
#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "RuntimeFixture.h"

#include <memory>
#include <stdexcept>

namespace Vantorel::Ui {
namespace {

using Fixture::PumpUntil;
using Fixture::RuntimeFixture;


class UiSharedOp : public RuntimeFixture {};

Task<> Load(int& loads, Signal<bool> release) {
    ++loads;
    const bool fail = co_await release;
    if (fail) throw std::runtime_error("load failed");
}

Task<> Reload(SharedOp& op, int& loads, Signal<bool> release) {
    co_await op.Share([&] { return Load(loads, release); });
}

TEST_F(UiSharedOp, TwoCallersDuringARunShareOneRun) {
    SharedOp op;
    int loads = 0;
    Signal<bool> release;
    Task<> first = Reload(op, loads, release);
    Task<> second = Reload(op, loads, release);
    EXPECT_EQ(loads, 1);
    EXPECT_TRUE(op.Running());
    release.Set(false);
    EXPECT_NO_THROW(PumpUntil(first));
    EXPECT_NO_THROW(PumpUntil(second));
    EXPECT_EQ(loads, 1);
    EXPECT_FALSE(op.Running());

    Signal<bool> again;
    again.Set(false);
    EXPECT_NO_THROW(PumpUntil(Reload(op, loads, again)));
    EXPECT_EQ(loads, 2);
}

TEST_F(UiSharedOp, EveryCallerSeesTheRunsException) {
    SharedOp op;
    int loads = 0;
    Signal<bool> release;
    Task<> first = Reload(op, loads, release);
    Task<> second = Reload(op, loads, release);
    release.Set(true);
    EXPECT_THROW(PumpUntil(first), std::runtime_error);
    EXPECT_THROW(PumpUntil(second), std::runtime_error);
    EXPECT_FALSE(op.Running());
    EXPECT_TRUE(UiErrors().empty());
}

Task<> WaitFor(SharedOp& op) { co_await op.Wait(); }

TEST_F(UiSharedOp, WaitersOfAnOperationThatIsDestroyedGetCancelled) {
    auto op = std::make_unique<SharedOp>();
    EXPECT_TRUE(WaitFor(*op).Done()) << "nothing runs: no wait";
    op->Begin();
    EXPECT_THROW(op->Begin(), std::logic_error);
    Task<> waiting = WaitFor(*op);
    EXPECT_FALSE(waiting.Done());
    op.reset();
    EXPECT_THROW(PumpUntil(waiting), Cancelled);
}

}  // namespace
}  // namespace Vantorel::Ui
