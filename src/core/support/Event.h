#pragma once
// A multicast event that any thread may raise: handlers run on the raising thread, outside
// the lock, so a handler may subscribe or unsubscribe without deadlock.

#include <atomic>
#include <exception>
#include <functional>
#include <memory>
#include <mutex>
#include <utility>
#include <vector>

namespace Vantorel::Core {

// Unsubscribes when destroyed. Empty when default-constructed.
class Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> cancel) : cancel_(std::move(cancel)) {}
    Subscription(Subscription&& other) noexcept : cancel_(std::exchange(other.cancel_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            cancel_ = std::exchange(other.cancel_, nullptr);
        }
        return *this;
    }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    ~Subscription() { Reset(); }
    void Reset() {
        if (auto cancel = std::exchange(cancel_, nullptr)) cancel();
    }

private:
    std::function<void()> cancel_;
};

// Where an exception thrown by an event handler goes: the engine that raised the event must
// not fail for a listener, but the failure must not vanish either. The UI installs its
// error funnels here when it starts; until then (and in engine-only programs) it is dropped.
class EventErrors {
public:
    using Sink = void (*)(std::exception_ptr) noexcept;
    static void SetSink(Sink sink) noexcept { sink_.store(sink); }
    static void Report(std::exception_ptr error) noexcept {
        if (Sink sink = sink_.load()) sink(std::move(error));
    }

private:
    static inline std::atomic<Sink> sink_{nullptr};
};

template <class... Args>
class Event {
public:
    using Handler = std::function<void(const Args&...)>;

    [[nodiscard]] Subscription Subscribe(Handler handler) {
        auto state = state_;
        std::lock_guard lock(state->Mutex);
        const size_t id = ++state->NextId;
        state->Handlers.emplace_back(id, std::make_shared<Handler>(std::move(handler)));
        std::weak_ptr<State> weak = state;
        return Subscription([weak, id] {
            if (auto s = weak.lock()) {
                std::lock_guard lock(s->Mutex);
                std::erase_if(s->Handlers, [id](const auto& h) { return h.first == id; });
            }
        });
    }

    // Calls every handler; one that throws does not keep the others from running, and its
    // exception goes to EventErrors, not to the caller (engines must not fail for a listener).
    void Raise(const Args&... args) const noexcept {
        std::vector<std::shared_ptr<Handler>> handlers;
        {
            std::lock_guard lock(state_->Mutex);
            for (const auto& h : state_->Handlers) handlers.push_back(h.second);
        }
        for (const auto& h : handlers) {
            try {
                (*h)(args...);
            } catch (...) {
                EventErrors::Report(std::current_exception());
            }
        }
    }

private:
    struct State {
        std::mutex Mutex;
        size_t NextId = 0;
        std::vector<std::pair<size_t, std::shared_ptr<Handler>>> Handlers;
    };
    std::shared_ptr<State> state_ = std::make_shared<State>();
};

}  // namespace Vantorel::Core
