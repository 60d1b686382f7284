#pragma once
// Test seam: the durable operations (settings save, backups, the cleaner, the tweaks) name the
// moments between their writes here, so that a test program can end itself with
// TerminateProcess at a chosen one and a test can look at what a kill leaves behind. Only a
// test program sets the hook; the product never does, and then a step costs one atomic load.

#include <atomic>

namespace Vantorel::Core::TestSeam {

using StepHook = void (*)(const wchar_t* step) noexcept;

inline std::atomic<StepHook> Hook{nullptr};

inline void Step(const wchar_t* step) noexcept {
    if (const StepHook hook = Hook.load(std::memory_order_acquire)) hook(step);
}

}  // namespace Vantorel::Core::TestSeam
