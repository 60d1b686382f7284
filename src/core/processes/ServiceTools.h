#pragma once
// Stopping, starting and configuring Windows services through the service control manager.

#include "core/base/Handles.h"

#include <string_view>

namespace Vantorel::Core {

class ServiceTools {
public:
    // True when the service is stopped within about 10 seconds (40 polls of 250 ms).
    [[nodiscard]] static bool Stop(std::wstring_view serviceName);
    // Polls an open service (SERVICE_QUERY_STATUS) until it reports itself stopped, pausing
    // 250 ms after each poll that did not; false when it never did.
    [[nodiscard]] static bool AwaitStopped(SC_HANDLE service, int polls);
    // How the service starts (SERVICE_AUTO_START, SERVICE_DEMAND_START, SERVICE_DISABLED...),
    // changed through the service control manager: it keeps the start type in memory and
    // writes the service's key itself, so a value written into the key alone would not hold.
    // The Windows error code, ERROR_SUCCESS when changed.
    [[nodiscard]] static DWORD SetStartType(std::wstring_view serviceName, DWORD startType);
    // True when the service is registered and not stopped (running, starting, pausing...).
    [[nodiscard]] static bool IsRunning(std::wstring_view serviceName);
    // Asks the service to start; true when it starts or already runs. No wait for it.
    [[nodiscard]] static bool Start(std::wstring_view serviceName);
};

}  // namespace Vantorel::Core
