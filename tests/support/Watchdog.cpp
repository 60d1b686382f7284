#include "support/Watchdog.h"

#include <chrono>

namespace Vantorel::Fixture {
namespace {

// Safety nets for a starved machine: a responsive window answers in milliseconds.
constexpr auto ReachLimit = std::chrono::minutes(2);
constexpr UINT AnswerLimitMs = 30'000;

}  // namespace

void Gate::Wait() {
    std::unique_lock guard(lock_);
    ++reached_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
}

void Gate::Open() {
    std::lock_guard guard(lock_);
    open_ = true;
    changed_.notify_all();
}

bool Gate::Reached() const {
    std::lock_guard guard(lock_);
    return reached_ > 0;
}

bool Gate::IsOpen() const {
    std::lock_guard guard(lock_);
    return open_;
}

bool Gate::WaitReached() const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, ReachLimit, [this] { return reached_ > 0 || open_; });
}

Watchdog::Watchdog(HWND window, Gate& gate)
    : thread_([this, window, &gate] {
          if (gate.WaitReached() && !gate.IsOpen()) {
              DWORD_PTR result = 0;
              answered_ = ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, AnswerLimitMs, &result) != 0;
          }
          if (!answered_) gate.Open();
          done_ = true;
      }) {}

Watchdog::~Watchdog() { thread_.join(); }

}  // namespace Vantorel::Fixture
