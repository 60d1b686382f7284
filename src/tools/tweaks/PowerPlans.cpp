#include "tools/tweaks/PowerPlans.h"

#include "core/support/Regex.h"
#include "core/support/Text.h"

namespace Vantorel::Core::PowerPlans {

std::optional<std::wstring> FirstGuid(std::wstring_view output) {
    static const Regex guid(L"\\b[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}\\b");
    const auto match = guid.Match(output);
    if (!match) return std::nullopt;
    return Text::ToLower(match->Group(0));
}

bool IsHighPerformance(std::wstring_view activeSchemeOutput) {
    for (const auto scheme : {HighPerformance, UltimatePerformance, OwnHighPerformance})
        if (Text::IContains(activeSchemeOutput, scheme)) return true;
    return false;
}

}  // namespace Vantorel::Core::PowerPlans
