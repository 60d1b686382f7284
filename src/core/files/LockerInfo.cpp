#include "core/files/LockerInfo.h"

#include "core/support/Invariant.h"

namespace Vantorel::Core {

std::wstring LockerInfo::ToString() const {
    std::wstring text = Name + L" (PID " + Invariant::Integer(Pid);
    if (!ServiceName.empty()) text += L", service " + ServiceName;
    return text + L")";
}

}  // namespace Vantorel::Core
