#pragma once
// BatchLoader<T>: produces one value per item of a list on a worker (decoding icons, logos)
// and hands them to the UI thread in batches, so a thousand icons cost the UI a few dozen
// repaints. A list is named by its generation: loading a new generation stops the running
// load at its next item, and batches of an older generation that are still on their way are
// dropped on the UI thread, so nothing reaches a list that has been replaced.
//
//   BatchLoader<Icon> icons_{[this](uint64_t generation, auto batch) { Take(generation, batch); }};
//   icons_.Load(model_.Generation(), list->size(), [list](size_t i) { return Decode((*list)[i]); },
//               StopToken());   // the page's: detaching it stops the load
//
// `produce` runs on a worker and keeps what it captures (capture by value); an item whose
// produce throws or gives an empty value is skipped. `take` runs on the UI thread only while
// the loader exists and the generation is the newest. Load, Stop and Loading: UI thread.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <stop_token>
#include <utility>
#include <vector>

#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/WorkerPool.h"

namespace Vantorel::Ui {

template <class T>
class BatchLoader {
public:
    using Batch = std::vector<std::pair<size_t, T>>;
    using Take = std::function<void(uint64_t generation, Batch batch)>;
    using Produce = std::function<T(size_t index)>;

    explicit BatchLoader(Take take, size_t batchSize = 24)
        : state_(std::make_shared<State>(std::move(take))), batchSize_(batchSize == 0 ? 1 : batchSize) {}
    ~BatchLoader() { Stop(); }
    BatchLoader(const BatchLoader&) = delete;
    BatchLoader& operator=(const BatchLoader&) = delete;

    // Loads the `count` items of list `generation` (a generation of 0 is never loaded); once
    // `stop` stops, the load ends at its next item and nothing more is taken.
    void Load(uint64_t generation, size_t count, Produce produce, std::stop_token stop = {}) {
        state_->wanted.store(generation);
        state_->loading = generation != 0;
        if (generation == 0) return;
        WorkerPool::Shared().Submit([state = state_, generation, count, produce = std::move(produce),
                                     size = batchSize_, stop = std::move(stop)] {
            Run(state, generation, count, produce, size, stop);
        });
    }
    // Stops the running load; nothing more is taken.
    void Stop() noexcept {
        state_->wanted.store(0);
        state_->loading = false;
        state_->take = nullptr;
    }
    // True from Load until the newest list's last batch was taken (or Stop).
    [[nodiscard]] bool Loading() const noexcept { return state_->loading; }

private:
    struct State {
        explicit State(Take t) : take(std::move(t)) {}
        std::atomic<uint64_t> wanted{0};
        bool loading = false;  // UI thread
        Take take;             // UI thread
    };

    static void Run(const std::shared_ptr<State>& state, uint64_t generation, size_t count, const Produce& produce,
                    size_t size, const std::stop_token& stop) {
        Batch batch;
        auto hand = [&](bool last) {
            if (batch.empty() && !last) return;
            Dispatcher::Post([state, generation, last, stop, items = std::move(batch)]() mutable {
                if (state->wanted.load() != generation) return;  // the list was replaced meanwhile
                if (stop.stop_requested()) {
                    state->loading = false;
                    return;
                }
                if (last) state->loading = false;
                if (!items.empty() && state->take) state->take(generation, std::move(items));
            });
            batch.clear();
        };
        for (size_t i = 0; i < count && state->wanted.load() == generation && !stop.stop_requested(); ++i) {
            // One item's failure leaves its place empty; the others still get theirs.
            try {
                T value = produce(i);
                if (!value) continue;
                batch.emplace_back(i, std::move(value));
            } catch (...) {
                continue;
            }
            if (batch.size() >= size) hand(false);
        }
        hand(true);
    }

    std::shared_ptr<State> state_;
    size_t batchSize_;
};

}  // namespace Vantorel::Ui
