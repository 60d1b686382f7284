// The extended-length spelling of paths.
#include "core/Unlocker.h"

namespace Vantorel::Core {

std::wstring Unlocker::Long(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\")) return std::wstring(path);
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    return L"\\\\?\\" + std::wstring(path);
}

std::wstring Unlocker::Short(std::wstring_view path) {
    // Exact comparisons: a lower-case "\\?\unc\" is not the UNC form and only loses "\\?\".
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + std::wstring(path.substr(8));
    if (path.starts_with(L"\\\\?\\")) return std::wstring(path.substr(4));
    return std::wstring(path);
}

}  // namespace Vantorel::Core
