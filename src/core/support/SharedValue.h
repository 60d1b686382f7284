#pragma once
// A plain value that one thread writes while another reads it: a size a worker measures while
// the page shows the sums so far. Reads and writes are atomic (no order beyond that is
// promised); copies take the value as it is at that moment, so records holding it stay copyable.

#include <atomic>

namespace Vantorel::Core {

template <class T>
class SharedValue {
public:
    SharedValue() noexcept = default;
    SharedValue(T value) noexcept : value_(value) {}  // NOLINT: stands for the value itself
    SharedValue(const SharedValue& other) noexcept : value_(other.Get()) {}
    SharedValue& operator=(const SharedValue& other) noexcept {
        Set(other.Get());
        return *this;
    }
    SharedValue& operator=(T value) noexcept {
        Set(value);
        return *this;
    }
    operator T() const noexcept { return Get(); }  // NOLINT: reads as the value

    [[nodiscard]] T Get() const noexcept { return value_.load(std::memory_order_relaxed); }
    void Set(T value) noexcept { value_.store(value, std::memory_order_relaxed); }

private:
    std::atomic<T> value_{};
};

}  // namespace Vantorel::Core
