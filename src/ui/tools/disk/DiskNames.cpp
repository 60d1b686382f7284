#include "ui/tools/disk/DiskNames.h"

#include "app/Format.h"
#include "app/L.h"
#include "tools/spaces/SystemSpaces.h"

namespace Vantorel::Ui::DiskNames {

std::wstring DisplayName(const Core::DiskNode* node) {
    if (!node) return {};
    if (node->IsAggregate()) return Format(L::T(L"({0} smaller files)"), node->FileCount());
    return std::wstring(node->Name());
}

std::wstring ActionStatus(Core::SpaceAction action, const std::wstring& label) {
    std::wstring text = L::T(L"Working...") + L" " + label;
    if (action == Core::SpaceAction::ComponentCleanup || action == Core::SpaceAction::ComponentResetBase)
        text += L"  " + L::T(L"(this can take several minutes)");
    return text;
}

std::wstring ActionOutcome(const std::wstring& outcome) {
    if (const auto inUse = Core::SystemSpaces::InUseCount(outcome))
        return Format(L::T(L"{0} items are in use and were skipped."), *inUse);
    return outcome;
}

}  // namespace Vantorel::Ui::DiskNames
