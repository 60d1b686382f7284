#include "ui/tools/DiskNames.h"

#include "app/Format.h"
#include "app/L.h"

namespace Vantorel::Ui::DiskNames {

std::wstring DisplayName(const Core::DiskNode* node) {
    if (!node) return {};
    if (node->IsAggregate()) return Format(L::T(L"({0} smaller files)"), node->FileCount());
    return std::wstring(node->Name());
}

}  // namespace Vantorel::Ui::DiskNames
