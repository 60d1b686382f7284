#pragma once
// A stand-in for Explorer (the pages' ExplorerShow) that records each path it is asked to
// show and then waits at the gate, as Explorer's look at a path on a share that stopped
// answering would.
//
//   Fixture::Gate gate;
//   Fixture::HeldExplorer explorer(gate);
//   page.SetExplorer(explorer.Show());

#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "support/Watchdog.h"

namespace Vantorel::Fixture {

class HeldExplorer {
public:
    explicit HeldExplorer(Gate& gate) : gate_(gate) {}
    HeldExplorer(const HeldExplorer&) = delete;
    HeldExplorer& operator=(const HeldExplorer&) = delete;

    // The test lets every call end (opens the gate, waits for the workers) before this goes.
    [[nodiscard]] std::function<void(const std::wstring& path)> Show() {
        return [this](const std::wstring& path) {
            {
                std::lock_guard guard(lock_);
                shown_.push_back(path);
            }
            gate_.Wait();
        };
    }
    // The paths asked for so far.
    [[nodiscard]] std::vector<std::wstring> Shown() const {
        std::lock_guard guard(lock_);
        return shown_;
    }

private:
    Gate& gate_;
    mutable std::mutex lock_;
    std::vector<std::wstring> shown_;
};

}  // namespace Vantorel::Fixture
