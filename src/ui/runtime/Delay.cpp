#include "ui/runtime/Delay.h"

#include "ui/runtime/Task.h"

namespace Vantorel::Ui::Detail {

void DelayAwaiter::await_suspend(std::coroutine_handle<> awaiting) {
    state_ = std::make_shared<State>();
    state_->Awaiting = awaiting;
    std::weak_ptr<State> weak = state_;
    state_->Timer = Dispatcher::StartTimer(milliseconds_, [weak] {
        if (auto state = weak.lock()) Finish(state, true);
    });
    // The stop may come from any thread; the wait ends on the UI thread.
    state_->OnStop.emplace(token_, [weak] {
        Dispatcher::Post([weak] {
            if (auto state = weak.lock()) Finish(state, false);
        });
    });
}

void DelayAwaiter::Finish(const std::shared_ptr<State>& state, bool elapsed) {
    if (state->Finished) return;
    state->Finished = true;
    state->Elapsed = elapsed;
    if (!elapsed) Dispatcher::StopTimer(state->Timer);
    state->OnStop.reset();
    PostResume(state->Awaiting);
}

}  // namespace Vantorel::Ui::Detail
