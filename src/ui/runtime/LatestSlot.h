#pragma once
// LatestSlot<T>: a worker's progress value for the UI. Publish swaps the newest value into
// an atomic slot and posts a delivery only when the slot was empty, so a worker reporting a
// million files costs the UI one update per drain, not a million. Values in between are
// dropped on purpose; lines that must all appear (a command's output) go through Kit::Ui.
//
// apply runs on the UI thread with the newest value. Destroying the slot (on the UI thread)
// drops a delivery still queued; workers that publish must have ended before.

#include "ui/runtime/Dispatcher.h"

#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace Vantorel::Ui {

template <class T>
class LatestSlot {
public:
    explicit LatestSlot(std::function<void(T)> apply) : state_(std::make_shared<State>(std::move(apply))) {}
    ~LatestSlot() { state_->Apply = nullptr; }
    LatestSlot(const LatestSlot&) = delete;
    LatestSlot& operator=(const LatestSlot&) = delete;

    // Any thread.
    void Publish(T value) {
        T* old = state_->Slot.exchange(new T(std::move(value)), std::memory_order_acq_rel);
        if (old) {
            delete old;  // a delivery is already queued and will take the new value
            return;
        }
        Dispatcher::Post([state = state_] {
            if (auto value = state->Take(); value && state->Apply) state->Apply(std::move(*value));
        });
    }

    // Any thread: the newest value not yet delivered.
    [[nodiscard]] std::optional<T> Take() { return state_->Take(); }

private:
    struct State {
        explicit State(std::function<void(T)> apply) : Apply(std::move(apply)) {}
        ~State() { delete Slot.load(); }
        std::optional<T> Take() {
            std::unique_ptr<T> value(Slot.exchange(nullptr, std::memory_order_acq_rel));
            if (!value) return std::nullopt;
            return std::move(*value);
        }
        std::atomic<T*> Slot{nullptr};
        std::function<void(T)> Apply;  // UI thread only
    };
    std::shared_ptr<State> state_;
};

}  // namespace Vantorel::Ui
