#pragma once
// Timing for both halves of the disk benchmark: the scan under Wine and the tree builder and
// chart layouts natively.

#include <algorithm>
#include <chrono>
#include <string>
#include <vector>

namespace Vantorel::Bench {

template <class Work>
double Seconds(Work&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline double Min(const std::vector<double>& values) { return *std::min_element(values.begin(), values.end()); }

}  // namespace Vantorel::Bench
