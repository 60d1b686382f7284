#include "ui/runtime/WorkerPool.h"

#include "RuntimeFixture.h"

#include <windows.h>

#include <atomic>
#include <stdexcept>

namespace Vantorel::Ui {
namespace {

using Fixture::RuntimeFixture;


class UiWorkerPool : public RuntimeFixture {};

TEST_F(UiWorkerPool, AThrowingJobIsReportedAndTheThreadWorksOn) {
    std::atomic<int> done{0};
    {
        WorkerPool pool(1);
        pool.Submit([] { throw std::runtime_error("job failed"); });
        pool.Submit([&] { ++done; });
    }
    EXPECT_EQ(done, 1);
    EXPECT_EQ(BackgroundErrors(), (std::vector<std::wstring>{L"std::runtime_error: job failed"}));
}

TEST_F(UiWorkerPool, DestructionRunsTheQueuedJobsFirst) {
    std::atomic<int> done{0};
    {
        WorkerPool pool(2);
        EXPECT_EQ(pool.Size(), 2u);
        for (int i = 0; i < 40; ++i)
            pool.Submit([&] {
                ::Sleep(1);
                ++done;
            });
    }
    EXPECT_EQ(done, 40);
    EXPECT_GE(WorkerPool::Shared().Size(), 8u);
}

}  // namespace
}  // namespace Vantorel::Ui
