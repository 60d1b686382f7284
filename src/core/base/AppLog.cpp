// How an activity-log entry and its file are named (built on every platform).
#include "core/base/AppLog.h"

namespace Vantorel::Core {

std::wstring AppLog::Entry(const Invariant::DateTime& now, std::wstring_view text) {
    return Invariant::Format(now, L"yyyy-MM-dd HH:mm:ss") + L"  " + std::wstring(text);
}

std::wstring AppLog::FileName(const Invariant::DateTime& now) { return Invariant::Format(now, L"yyyy-MM") + L".log"; }

}  // namespace Vantorel::Core
