#pragma once
// A fixed set of worker threads that run plain callables (never coroutines) in the order
// submitted. A job that throws does not end its thread: the exception goes to
// Dispatcher::ReportBackgroundError.

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace Vantorel::Ui {

class WorkerPool {
public:
    using Job = std::function<void()>;

    explicit WorkerPool(unsigned threads);
    // Runs the jobs still queued, then joins the threads.
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    void Submit(Job job);
    [[nodiscard]] unsigned Size() const noexcept { return static_cast<unsigned>(threads_.size()); }

    // The pool behind Worker and RunBackground. At least eight threads: pages run long
    // blocking jobs side by side (a leftover scan, maintenance commands on one tab while another
    // tab sizes its folders), and a short job such as an icon load must not wait behind them.
    // A job must never wait for another job of this pool.
    // Never destroyed: a job blocked in a Windows call must not hold the process open after
    // the main window closed.
    static WorkerPool& Shared();

private:
    void Run(std::stop_token stop);

    std::mutex mutex_;
    std::condition_variable_any wake_;
    std::deque<Job> jobs_;
    std::vector<std::jthread> threads_;  // last member: threads start after the queue exists
};

}  // namespace Vantorel::Ui
