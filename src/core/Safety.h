#pragma once
// The one place that decides whether a path, registry key, value or service may be deleted.
// Every answer is a reason text when the item must stay, nothing when it may go. The reason
// texts are English and are shown or logged as they stand.

#include "core/RegLoc.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class Safety {
public:
    // allowDrivers lets .sys files directly in System32\drivers go; allowTempAndOld lets the
    // contents of Windows\Temp, SoftwareDistribution\Download and a drive's Windows.old go.
    [[nodiscard]] static std::optional<std::wstring> CheckPath(std::wstring_view path, bool allowDrivers = false,
                                                               bool allowTempAndOld = false);
    [[nodiscard]] static std::optional<std::wstring> CheckKey(const RegLoc& key);
    [[nodiscard]] static std::optional<std::wstring> CheckValue(const RegLoc& key, std::wstring_view valueName);
    [[nodiscard]] static bool IsCriticalService(std::wstring_view serviceName);
};

}  // namespace Vantorel::Core
