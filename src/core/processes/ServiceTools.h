#pragma once
// Stopping Windows services, and removing a leftover service completely: through the service
// control manager first, then by deleting its registry key.

#include "core/registry/RegLoc.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class ServiceTools {
public:
    // True when the service is stopped within about 10 seconds (40 polls of 250 ms).
    [[nodiscard]] static bool Stop(std::wstring_view serviceName);
    // How the service starts (SERVICE_AUTO_START, SERVICE_DEMAND_START, SERVICE_DISABLED...),
    // changed through the service control manager: it keeps the start type in memory and
    // writes the service's key itself, so a value written into the key alone would not hold.
    // The Windows error code, ERROR_SUCCESS when changed.
    [[nodiscard]] static DWORD SetStartType(std::wstring_view serviceName, DWORD startType);
    // True when the service is registered and not stopped (running, starting, pausing...).
    [[nodiscard]] static bool IsRunning(std::wstring_view serviceName);
    // Asks the service to start; true when it starts or already runs. No wait for it.
    [[nodiscard]] static bool Start(std::wstring_view serviceName);
    // Nothing when the service is gone (also when it was gone already) or will be gone at the
    // next restart; else why not. serviceKey must be exactly
    // HKLM\SYSTEM\CurrentControlSet\Services\<name> and pass the safety guard; the caller
    // has saved it already.
    [[nodiscard]] static std::optional<std::wstring> Remove(std::wstring_view serviceName, const RegLoc& serviceKey);
};

}  // namespace Vantorel::Core
