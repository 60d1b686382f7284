// A stop callback being destroyed while another thread runs it waits for that run to end. The
// wait is the standard library's own; one of its builds for Windows could miss the wake-up and
// block for ever, which hung the UI thread when a Delay ended as it was stopped from a worker.

#include "support/Patience.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <future>
#include <memory>
#include <stop_token>
#include <thread>

namespace Vantorel::Core {
namespace {

// Each round destroys the callback while the stopper thread is inside it.
void RaceStopsAgainstDestruction(int rounds) {
    std::atomic<std::stop_source*> toStop{nullptr};
    std::atomic<int> stopped{0};
    std::atomic<bool> quit{false};
    std::thread stopper([&] {
        while (!quit) {
            if (std::stop_source* source = toStop.exchange(nullptr)) {
                source->request_stop();
                ++stopped;
            } else {
                std::this_thread::yield();
            }
        }
    });
    for (int round = 0; round < rounds; ++round) {
        std::stop_source source;
        std::atomic<bool> running{false};
        auto callback = std::make_unique<std::stop_callback<std::function<void()>>>(source.get_token(), [&] {
            running = true;
            // A run of varying length, so the destruction meets it at every stage.
            for (int i = 0; i < round % 8; ++i) std::this_thread::yield();
        });
        toStop = &source;
        while (!running) std::this_thread::yield();
        callback.reset();
        while (stopped.load() != round + 1) std::this_thread::yield();
    }
    quit = true;
    stopper.join();
}

TEST(StopCallbacks, DestroyedWhileAnotherThreadRunsThemNeverHang) {
    std::packaged_task<void()> race([] { RaceStopsAgainstDestruction(3000); });
    std::future<void> finished = race.get_future();
    std::thread racer(std::move(race));
    if (finished.wait_for(Fixture::Patience()) != std::future_status::ready) {
        racer.detach();  // it is stuck for good; the process ends it
        FAIL() << "a stop callback's destruction never returned";
    }
    racer.join();
}

}  // namespace
}  // namespace Vantorel::Core
