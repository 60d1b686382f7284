// Extended-length paths, attributes of entries that resist reading, and the check that no
// folder above a path is a link.
#include "core/files/Unlocker.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/WinError.h"

namespace Vantorel::Core {

std::wstring Unlocker::Long(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\")) return std::wstring(path);
    if (path.starts_with(L"\\\\")) return L"\\\\?\\UNC\\" + std::wstring(path.substr(2));
    return L"\\\\?\\" + std::wstring(path);
}

std::wstring Unlocker::Short(std::wstring_view path) {
    if (path.starts_with(L"\\\\?\\UNC\\")) return L"\\\\" + std::wstring(path.substr(8));
    if (path.starts_with(L"\\\\?\\")) return std::wstring(path.substr(4));
    return std::wstring(path);
}

bool Unlocker::Exists(std::wstring_view path) {
    const std::wstring text(path);
    if (::GetFileAttributesW(text.c_str()) != INVALID_FILE_ATTRIBUTES) return true;
    const DWORD error = ::GetLastError();
    return error != ERROR_FILE_NOT_FOUND && error != ERROR_PATH_NOT_FOUND;
}

Unlocker::Attributes Unlocker::GetEntryAttributes(std::wstring_view path) {
    const std::wstring text(path);
    const DWORD value = ::GetFileAttributesW(text.c_str());
    if (value != INVALID_FILE_ATTRIBUTES) return {value, ERROR_SUCCESS};
    const DWORD error = ::GetLastError();
    if (error != ERROR_ACCESS_DENIED) return {0, error};
    // The entry's own record in its folder's listing needs only the right to list the folder.
    const auto normal = PathUtil::Normalize(Short(path));
    if (!normal) return {0, error};
    WIN32_FIND_DATAW data{};
    UniqueFindHandle find(::FindFirstFileW(Long(*normal).c_str(), &data));
    if (!find) return {0, error};
    return {data.dwFileAttributes, ERROR_SUCCESS};
}

std::optional<std::wstring> Unlocker::CheckReparseAncestors(std::wstring_view path) {
    const auto normal = path.empty() ? std::nullopt : PathUtil::Normalize(Short(path));
    if (!normal) return L"invalid path";
    for (std::wstring ancestor = *normal; ancestor.size() > 3;) {
        const size_t cut = ancestor.find_last_of(L'\\');
        ancestor.resize(cut <= 2 ? 3 : cut);  // "D:\a" → "D:\"
        const Attributes attributes = GetEntryAttributes(Long(ancestor));
        if (attributes.Error == ERROR_FILE_NOT_FOUND || attributes.Error == ERROR_PATH_NOT_FOUND) continue;
        if (attributes.Error != ERROR_SUCCESS)
            return L"cannot verify parent folder " + ancestor + L": " + ErrorMessage(attributes.Error);
        if (attributes.Value & FILE_ATTRIBUTE_REPARSE_POINT)
            return ThroughLink(ancestor);
    }
    return std::nullopt;
}

const wchar_t* ToString(DeleteStatus status) noexcept {
    switch (status) {
        case DeleteStatus::Deleted: return L"Deleted";
        case DeleteStatus::NotFound: return L"NotFound";
        case DeleteStatus::ScheduledReboot: return L"ScheduledReboot";
        case DeleteStatus::Failed: return L"Failed";
        case DeleteStatus::Refused: return L"Refused";
    }
    return L"";
}

}  // namespace Vantorel::Core
