#pragma once
// What every benchmark needs: a precise clock, the median of its rounds, and registry keys
// and values written directly. Header-only: each benchmark is one program of its own folder.

#include "core/base/Handles.h"
#include "core/support/Invariant.h"

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

namespace Vantorel::Bench {

inline double Seconds() {
    static const LARGE_INTEGER frequency = [] {
        LARGE_INTEGER f;
        ::QueryPerformanceFrequency(&f);
        return f;
    }();
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    return static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

template <class Work>
double Timed(Work work) {
    const double start = Seconds();
    work();
    return Seconds() - start;
}

inline double Median(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

inline std::wstring Ms(double seconds) { return Core::Invariant::Fixed(seconds * 1000, 1) + L" ms"; }

inline Core::UniqueKey CreateKey(HKEY hive, const std::wstring& path) {
    Core::UniqueKey key;
    if (::RegCreateKeyExW(hive, path.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS | KEY_WOW64_64KEY, nullptr, key.put(),
                          nullptr) != ERROR_SUCCESS)
        throw std::runtime_error("cannot create a benchmark key");
    return key;
}

inline void SetText(HKEY key, const wchar_t* name, const std::wstring& value) {
    ::RegSetValueExW(key, name, 0, REG_SZ, reinterpret_cast<const BYTE*>(value.c_str()),
                     static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t)));
}

inline void SetDword(HKEY key, const wchar_t* name, DWORD value) {
    ::RegSetValueExW(key, name, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&value), sizeof value);
}

}  // namespace Vantorel::Bench
