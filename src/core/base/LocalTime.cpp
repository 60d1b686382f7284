#include "core/base/LocalTime.h"

#include <windows.h>

namespace Vantorel::Core::LocalTime {

Invariant::DateTime Now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

std::optional<Invariant::DateTime> FromFileTime(int64_t utcTicks) {
    const auto ticks = static_cast<uint64_t>(utcTicks);
    const FILETIME utc{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
    SYSTEMTIME universal{}, local{};
    if (!::FileTimeToSystemTime(&utc, &universal) || !::SystemTimeToTzSpecificLocalTime(nullptr, &universal, &local))
        return std::nullopt;
    return Invariant::DateTime{local.wYear,   local.wMonth,  local.wDay,         local.wHour,
                               local.wMinute, local.wSecond, local.wMilliseconds};
}

}  // namespace Vantorel::Core::LocalTime
