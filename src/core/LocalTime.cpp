#include "core/LocalTime.h"

#include <windows.h>

namespace Vantorel::Core::LocalTime {

Invariant::DateTime Now() {
    SYSTEMTIME t{};
    ::GetLocalTime(&t);
    return {t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds};
}

}  // namespace Vantorel::Core::LocalTime
