// Ownership and access reset of a registry key tree.
#include "core/Unlocker.h"

#include <aclapi.h>

namespace Vantorel::Core {

void Unlocker::TakeRegistryOwnership(const RegLoc& location) {
    EnsurePrivileges();
    const Acls& acls = BuildAcls();
    if (acls.Administrators.empty() || acls.Inheritable.empty()) return;
    auto* owner = const_cast<uint8_t*>(acls.Administrators.data());
    auto* dacl = reinterpret_cast<PACL>(const_cast<uint8_t*>(acls.Inheritable.data()));
    // Parents first: a key whose list shuts us out can only be listed once it is reset.
    std::vector<RegLoc> pending{location};
    while (!pending.empty()) {
        const RegLoc key = std::move(pending.back());
        pending.pop_back();
        std::wstring name = (key.Hive == RegHive::LocalMachine ? L"MACHINE\\" : L"USERS\\") + key.Path;
        // Each call is made whatever the other's result: the new owner may write the list, and
        // the privileges may allow the list without the ownership.
        (void)::SetNamedSecurityInfoW(name.data(), SE_REGISTRY_KEY, OWNER_SECURITY_INFORMATION, owner, nullptr,
                                      nullptr, nullptr);
        (void)::SetNamedSecurityInfoW(name.data(), SE_REGISTRY_KEY,
                                      DACL_SECURITY_INFORMATION | PROTECTED_DACL_SECURITY_INFORMATION, nullptr, nullptr,
                                      dacl, nullptr);
        const auto subKeys = Reg::SubKeys(key);
        for (auto it = subKeys.rbegin(); it != subKeys.rend(); ++it) pending.push_back(key.Child(*it));
    }
}

}  // namespace Vantorel::Core
