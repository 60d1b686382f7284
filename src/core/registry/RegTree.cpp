// Deleting a registry key tree without ever following a registry link. RegDeleteTreeW opens
// each sub-key the ordinary way, so a link inside the tree is followed and the key it points
// to is emptied, wherever it lies; here every key is opened as itself (a link stays a link)
// and deleted through the handle held, children before their parent.
#include "core/registry/Reg.h"

#include <winternl.h>

#include <iterator>
#include <string>
#include <vector>

// Deletes the very key a handle holds. RegDeleteKeyExW takes a parent and a name and opens the
// name the ordinary way, which for a link reaches (and deletes) the link's target instead.
extern "C" NTSTATUS NTAPI NtDeleteKey(HANDLE key);

namespace Vantorel::Core {
namespace {

// Listing, telling a link, deleting: nothing that could write into a key that stays.
constexpr REGSAM kAccess = KEY_ENUMERATE_SUB_KEYS | KEY_QUERY_VALUE | DELETE | KEY_WOW64_64KEY;
constexpr NTSTATUS kKeyDeleted = static_cast<NTSTATUS>(0xC000017C);  // STATUS_KEY_DELETED

// The names first, the deletions after: deleting while listing would shift the indices.
LONG SubKeyNames(HKEY key, std::vector<std::wstring>& names) {
    wchar_t name[256];  // key names are at most 255 characters
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        const LONG rc = ::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr);
        if (rc == ERROR_NO_MORE_ITEMS) return ERROR_SUCCESS;
        if (rc != ERROR_SUCCESS) return rc;
        names.emplace_back(name, length);
    }
}

// A link opened as itself holds its target in this value; a plain key never has it as a link.
bool IsLink(HKEY key) {
    DWORD type = REG_NONE;
    return ::RegQueryValueExW(key, L"SymbolicLinkValue", nullptr, &type, nullptr, nullptr) == ERROR_SUCCESS &&
           type == REG_LINK;
}

// Opens `name` below `parent` as itself (a link is not followed) and deletes it with its subtree.
LONG DeleteKey(HKEY parent, const std::wstring& name) {
    UniqueKey key;
    const LONG opened = ::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK, kAccess, key.put());
    if (opened == ERROR_FILE_NOT_FOUND) return ERROR_SUCCESS;
    if (opened != ERROR_SUCCESS) return opened;
    if (!IsLink(key.get())) {
        std::vector<std::wstring> children;
        LONG first = SubKeyNames(key.get(), children);
        // Every child is tried, so that one that resists keeps only itself and its parents.
        for (const auto& child : children) {
            const LONG rc = DeleteKey(key.get(), child);
            if (first == ERROR_SUCCESS) first = rc;
        }
        if (first != ERROR_SUCCESS) return first;
    }
    const NTSTATUS status = NtDeleteKey(key.get());
    if (status >= 0 || status == kKeyDeleted) return ERROR_SUCCESS;
    return static_cast<LONG>(::RtlNtStatusToDosError(status));
}

}  // namespace

LONG Reg::DeleteTree(const RegLoc& location) {
    if (location.Parent().Path.empty()) return ERROR_ACCESS_DENIED;
    // The full path from the hive: every key on the way is opened as Windows opens it, the key
    // itself and everything below it as themselves.
    return DeleteKey(location.HiveKey(), location.Path);
}

}  // namespace Vantorel::Core
