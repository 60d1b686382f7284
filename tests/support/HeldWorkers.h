#pragma once
// Holds every thread of the shared worker pool until released: work the test starts meanwhile
// waits in the pool's queue, so the test can act before that work has begun (close the window
// while a clean waits for its worker) without racing it. Only once every thread holds does the
// constructor return, so every job handed to the pool before it has ended by then.

#include "support/Pump.h"
#include "ui/runtime/WorkerPool.h"

#include <condition_variable>
#include <memory>
#include <mutex>

namespace Vantorel::Fixture {

class HeldWorkers {
public:
    HeldWorkers() {
        Ui::WorkerPool& pool = Ui::WorkerPool::Shared();
        for (unsigned i = 0; i < pool.Size(); ++i) {
            pool.Submit([gate = gate_] {
                std::unique_lock lock(gate->mutex);
                ++gate->holding;
                gate->releasing.wait(lock, [&] { return gate->released; });
            });
        }
        // Messages run meanwhile: a job that ends by sending to a window of this thread gets its answer.
        EXPECT_TRUE(PumpUntil([&] {
            std::lock_guard lock(gate_->mutex);
            return gate_->holding == pool.Size();
        })) << "every worker of the pool is held";
    }
    ~HeldWorkers() { Release(); }
    HeldWorkers(const HeldWorkers&) = delete;
    HeldWorkers& operator=(const HeldWorkers&) = delete;

    void Release() {
        std::lock_guard lock(gate_->mutex);
        gate_->released = true;
        gate_->releasing.notify_all();
    }

private:
    struct Gate {
        std::mutex mutex;
        std::condition_variable releasing;
        unsigned holding = 0;
        bool released = false;
    };
    std::shared_ptr<Gate> gate_ = std::make_shared<Gate>();
};

// Waits until every job handed to the shared pool so far has ended (each of its threads has
// taken one of the holding jobs), then runs what those jobs posted: the test then sees all that
// work it started did, without guessing how long that takes.
inline void PumpUntilWorkersIdle() {
    HeldWorkers all;
    all.Release();
    PumpPending();
}

}  // namespace Vantorel::Fixture
