#include "support/Watchdog.h"

#include "support/Patience.h"

namespace Vantorel::Fixture {

Gate::~Gate() {
    std::unique_lock guard(lock_);
    open_ = true;
    changed_.notify_all();
    changed_.wait(guard, [this] { return waiting_ == 0; });
}

void Gate::Wait() {
    std::unique_lock guard(lock_);
    ++waiting_;
    changed_.notify_all();
    changed_.wait(guard, [this] { return open_; });
    --waiting_;
    changed_.notify_all();
}

void Gate::Open() {
    std::lock_guard guard(lock_);
    open_ = true;
    changed_.notify_all();
}

bool Gate::IsOpen() const {
    std::lock_guard guard(lock_);
    return open_;
}

int Gate::Waiting() const {
    std::lock_guard guard(lock_);
    return waiting_;
}

bool Gate::WaitUntil(int waiters, const std::atomic<bool>& stop) const {
    std::unique_lock guard(lock_);
    return changed_.wait_for(guard, Patience(), [&] { return waiting_ >= waiters || open_ || stop; });
}

void Gate::Poke() const {
    std::lock_guard guard(lock_);
    changed_.notify_all();
}

Watchdog::Watchdog(HWND window, Gate& gate, int waiters)
    : gate_(gate), thread_([this, window, waiters] {
          const bool woke = gate_.WaitUntil(waiters, finished_);
          if (woke && finished_ && gate_.Waiting() < waiters) {
              answered_ = true;  // the actions ended and nothing held the window
          } else if (woke && !gate_.IsOpen()) {
              DWORD_PTR result = 0;
              answered_ = ::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, static_cast<UINT>(PatienceMs()), &result) != 0;
          }
          if (!answered_) gate_.Open();
          done_ = true;
      }) {}

Watchdog::~Watchdog() {
    Finish();
    thread_.join();
}

void Watchdog::Finish() {
    finished_ = true;
    gate_.Poke();
}

}  // namespace Vantorel::Fixture
