// Who frees a task's frame, checked natively under AddressSanitizer and LeakSanitizer: a
// freed frame read by a late resume, or a frame nobody frees, fails the run there.
#include "ui/runtime/Signal.h"
#include "ui/runtime/Task.h"

#include "QueueFixture.h"

#include <stdexcept>
#include <string>
#include <utility>

namespace Vantorel::Ui {
namespace {

using Fixture::QueueFixture;

class UiTaskLifetime : public QueueFixture {};

// A coroutine parameter lives in the frame until the frame is freed (a local would end
// with the body): counts frees, not ends.
class FrameProbe {
public:
    explicit FrameProbe(int& counter) : freed_(&counter) {}
    FrameProbe(FrameProbe&& other) noexcept : freed_(std::exchange(other.freed_, nullptr)) {}
    FrameProbe(const FrameProbe&) = delete;
    FrameProbe& operator=(const FrameProbe&) = delete;
    ~FrameProbe() {
        if (freed_) ++*freed_;
    }

private:
    int* freed_;
};

Task<std::string> Load(Signal<std::string> go, FrameProbe) {
    std::string text = co_await go;
    co_return text + " loaded";
}

// "Loading = a new load": the owner keeps the running load in a member, callers await it.
struct Owner {
    Task<std::string> loading;
};

Task<std::string> AwaitLoading(Owner& owner) {
    std::string text = co_await owner.loading;
    co_return text;
}

TEST_F(UiTaskLifetime, ATaskReplacedBeforeItsAwaiterResumesStaysAliveForThatResume) {
    int destroyed = 0;
    Signal<std::string> first, second;
    Owner owner;
    owner.loading = Load(first, FrameProbe(destroyed));
    Task<std::string> caller = AwaitLoading(owner);

    first.Set("first");
    ASSERT_EQ(Step(), 1u);  // the load finishes and posts the caller's resume
    ASSERT_TRUE(owner.loading.Done());
    ASSERT_FALSE(caller.Done());
    owner.loading = Load(second, FrameProbe(destroyed));  // a new load replaces the finished one
    EXPECT_EQ(destroyed, 0) << "the finished frame was freed while its awaiter's resume was queued";

    RunAll();
    ASSERT_TRUE(caller.Done());
    EXPECT_EQ(caller.Get(), "first loaded");
    EXPECT_EQ(destroyed, 1) << "the first frame is freed once its awaiter took the result";

    second.Set("second");
    RunAll();
    EXPECT_EQ(owner.loading.Get(), "second loaded");
}

Task<std::string> AwaitTask(Task<std::string>& task) {
    std::string text = co_await task;
    co_return text;
}

TEST_F(UiTaskLifetime, ARunningTaskDroppedWhileAwaitedIsFreedAfterItsAwaiterResumes) {
    int destroyed = 0;
    Signal<std::string> go;
    Task<std::string> caller;
    {
        Task<std::string> running = Load(go, FrameProbe(destroyed));
        caller = AwaitTask(running);
    }  // the owner lets go of the running task; its awaiter still waits
    EXPECT_EQ(destroyed, 0);
    go.Set("dropped");
    RunAll();
    ASSERT_TRUE(caller.Done());
    EXPECT_EQ(caller.Get(), "dropped loaded");
    EXPECT_EQ(destroyed, 1) << "the frame was leaked";
    EXPECT_TRUE(UiErrors().empty());
}

Task<std::string> Fails(Signal<> go, FrameProbe) {
    co_await go;
    throw std::runtime_error("load failed");
}

TEST_F(UiTaskLifetime, AnErrorTakenByTheAwaiterIsNotReportedAgainWhenTheOwnerLetsGo) {
    int destroyed = 0;
    Signal<> go;
    Task<std::string> failing = Fails(go, FrameProbe(destroyed));
    Task<std::string> caller = AwaitTask(failing);
    go.Set();
    RunAll();
    EXPECT_THROW(caller.Get(), std::runtime_error);
    EXPECT_EQ(destroyed, 0) << "the owner still holds the task";
    failing = Task<std::string>();
    RunAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(UiTaskLifetime, AFailedTaskNobodyAwaitsIsFreedAndReportedOnce) {
    int destroyed = 0;
    Signal<> go;
    Fire(Fails(go, FrameProbe(destroyed)));
    go.Set();
    RunAll();
    EXPECT_EQ(destroyed, 1);
    EXPECT_EQ(UiErrors(), std::vector<std::wstring>{L"std::runtime_error: load failed"});
}

}  // namespace
}  // namespace Vantorel::Ui
