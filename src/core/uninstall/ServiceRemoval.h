#pragma once
// Removing a leftover service completely: through the service control manager first, then by
// deleting its registry key. It stands on the force-delete engine's ownership reset, which
// itself stops locking services through ServiceTools, so it lives above both.

#include "core/registry/RegLoc.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class ServiceRemoval {
public:
    // Nothing when the service is gone (also when it was gone already) or will be gone at the
    // next restart; else why not. serviceKey must be exactly
    // HKLM\SYSTEM\CurrentControlSet\Services\<name> and pass the safety guard; the caller
    // has saved it already.
    [[nodiscard]] static std::optional<std::wstring> Remove(std::wstring_view serviceName, const RegLoc& serviceKey);
};

}  // namespace Vantorel::Core
