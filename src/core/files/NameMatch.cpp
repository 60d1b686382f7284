#include "core/files/NameMatch.h"

#include "core/support/Text.h"

namespace Vantorel::Core {

std::optional<size_t> PickName(std::wstring_view wanted, const std::vector<std::wstring_view>& names, FolderCase folder) {
    std::optional<size_t> caseless;
    size_t caselessCount = 0;
    for (size_t i = 0; i < names.size(); ++i) {
        if (names[i] == wanted) return i;
        if (Text::IEquals(names[i], wanted)) {
            caseless = i;
            ++caselessCount;
        }
    }
    // Two names that differ only in case prove the folder tells case apart.
    if (folder == FolderCase::Sensitive || caselessCount != 1) return std::nullopt;
    return caseless;
}

}  // namespace Vantorel::Core
