#pragma once
// Windows' split 64-bit numbers (file sizes, FILETIMEs) as one integer.

#include <windows.h>

#include <cstdint>

namespace Vantorel::Core::FileTimes {

[[nodiscard]] inline int64_t Join(DWORD high, DWORD low) noexcept {
    return static_cast<int64_t>((static_cast<uint64_t>(high) << 32) | low);
}
[[nodiscard]] inline int64_t Ticks(const FILETIME& t) noexcept { return Join(t.dwHighDateTime, t.dwLowDateTime); }

}  // namespace Vantorel::Core::FileTimes
