#include "core/base/BackgroundSaver.h"

#include <algorithm>
#include <thread>

namespace Vantorel::Core {

BackgroundSaver::~BackgroundSaver() {
    std::unique_lock guard(lock_);
    changed_.wait(guard, [this] { return !writing_; });
}

void BackgroundSaver::Save(std::wstring file, std::string bytes) {
    std::lock_guard guard(lock_);
    const auto same = std::find_if(waiting_.begin(), waiting_.end(), [&](const auto& item) { return item.first == file; });
    if (same != waiting_.end()) same->second = std::move(bytes);
    else waiting_.emplace_back(std::move(file), std::move(bytes));
    if (writing_) return;  // the running thread takes it next
    writing_ = true;
    // A thread per burst of saves: none waits between them, and none is left at the end.
    std::thread([this] { Run(); }).detach();
}

void BackgroundSaver::Run() {
    std::unique_lock guard(lock_);
    while (!waiting_.empty()) {
        auto [file, bytes] = std::move(waiting_.front());
        waiting_.erase(waiting_.begin());
        const Write write = write_;
        guard.unlock();
        try {
            if (write) write(file, bytes);
        } catch (...) {
        }
        guard.lock();
    }
    writing_ = false;
    changed_.notify_all();
}

bool BackgroundSaver::Flush(std::chrono::milliseconds limit) {
    std::unique_lock guard(lock_);
    ++flushing_;
    const bool done = changed_.wait_for(guard, limit, [this] { return Idle(); });
    --flushing_;
    return done;
}

bool BackgroundSaver::Flushing() const {
    std::lock_guard guard(lock_);
    return flushing_ > 0;
}

void BackgroundSaver::SetWrite(Write write) {
    std::lock_guard guard(lock_);
    write_ = std::move(write);
}

}  // namespace Vantorel::Core
