// Ownership and access reset of a registry key tree.
#include "core/files/Unlocker.h"

#include "core/files/UnlockerSystem.h"

namespace Vantorel::Core {
namespace {

// Opens the key itself even where it is a link: a link planted in a tree must never carry the
// reset to the key it points to.
UniqueKey OpenKey(HKEY parent, const std::wstring& name, REGSAM access) {
    UniqueKey key;
    if (::RegOpenKeyExW(parent, name.c_str(), REG_OPTION_OPEN_LINK, access | KEY_WOW64_64KEY, key.put()) != ERROR_SUCCESS)
        return {};
    return key;
}

void SetKeySecurity(HKEY parent, const std::wstring& name, REGSAM access, SECURITY_INFORMATION what, PSID owner, PACL dacl) {
    SECURITY_DESCRIPTOR descriptor;
    const UniqueKey key = OpenKey(parent, name, access);
    if (key && BuildDescriptor(descriptor, what, owner, dacl) == ERROR_SUCCESS)
        (void)::RegSetKeySecurity(key.get(), what & (OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION), &descriptor);
}

std::vector<std::wstring> SubKeyNames(HKEY key) {
    std::vector<std::wstring> names;
    wchar_t name[256];  // key names are at most 255 characters
    for (DWORD index = 0;; ++index) {
        DWORD length = static_cast<DWORD>(std::size(name));
        if (::RegEnumKeyExW(key, index, name, &length, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS) return names;
        names.emplace_back(name, length);
    }
}

// Parents first: a key whose list shuts us out can only be listed once it is reset. Each
// step opens the key again relative to its parent's handle, never by its full path.
void ResetKey(HKEY parent, const std::wstring& name, PSID owner, PACL dacl, int depth) {
    // Each call is made whatever the other's result: the new owner may write the list, and
    // the privileges may allow the list without the ownership.
    SetKeySecurity(parent, name, WRITE_OWNER, OWNER_SECURITY_INFORMATION, owner, nullptr);
    SetKeySecurity(parent, name, WRITE_DAC, DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, dacl);
    const UniqueKey key = OpenKey(parent, name, KEY_ENUMERATE_SUB_KEYS);
    if (!key || depth >= UnlockerSystem::MaxDepth) return;
    for (const auto& child : SubKeyNames(key.get())) ResetKey(key.get(), child, owner, dacl, depth + 1);
}

}  // namespace

void Unlocker::TakeRegistryOwnership(const RegLoc& location) {
    if (location.Path.empty()) return;  // never a whole hive
    const Privileged privileged;
    const Acls& acls = BuildAcls();
    if (acls.Administrators.empty() || acls.Inheritable.empty()) return;
    auto* owner = const_cast<uint8_t*>(acls.Administrators.data());
    auto* dacl = reinterpret_cast<PACL>(const_cast<uint8_t*>(acls.Inheritable.data()));
    ResetKey(location.HiveKey(), location.Path, owner, dacl, 0);
}

}  // namespace Vantorel::Core
