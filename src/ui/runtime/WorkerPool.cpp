#include "ui/runtime/WorkerPool.h"

#include "ui/runtime/Dispatcher.h"

#include <algorithm>

namespace Vantorel::Ui {

WorkerPool::WorkerPool(unsigned threads) {
    threads_.reserve(std::max(threads, 1u));
    for (unsigned i = 0; i < std::max(threads, 1u); ++i)
        threads_.emplace_back([this](std::stop_token stop) { Run(stop); });
}

WorkerPool::~WorkerPool() {
    for (auto& thread : threads_) thread.request_stop();
    wake_.notify_all();
    threads_.clear();  // joins
}

void WorkerPool::Submit(Job job) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back(std::move(job));
    }
    wake_.notify_one();
}

void WorkerPool::Run(std::stop_token stop) {
    for (;;) {
        Job job;
        {
            std::unique_lock lock(mutex_);
            wake_.wait(lock, stop, [this] { return !jobs_.empty(); });
            if (jobs_.empty()) return;  // stop requested and nothing left to run
            job = std::move(jobs_.front());
            jobs_.pop_front();
        }
        try {
            job();
        } catch (...) {
            Dispatcher::ReportBackgroundError(std::current_exception());
        }
    }
}

WorkerPool& WorkerPool::Shared() {
    static WorkerPool* pool = new WorkerPool(std::max(8u, std::thread::hardware_concurrency()));
    return *pool;
}

}  // namespace Vantorel::Ui
