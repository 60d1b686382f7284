// The privileges and the security pieces that every ownership reset uses.
#include "core/Unlocker.h"

#include "core/Native.h"

#include <atomic>

namespace Vantorel::Core {
namespace {

std::vector<uint8_t> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    std::vector<uint8_t> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

}  // namespace

void Unlocker::EnsurePrivileges() {
    static std::atomic<bool> done{false};
    if (done.exchange(true)) return;
    for (const wchar_t* name : {L"SeTakeOwnershipPrivilege", L"SeRestorePrivilege", L"SeBackupPrivilege",
                                L"SeSecurityPrivilege", L"SeDebugPrivilege"})
        (void)Native::EnablePrivilege(name);
}

std::vector<uint8_t> Unlocker::Acl(const std::vector<uint8_t>& administrators, const std::vector<uint8_t>& localSystem,
                                   uint8_t entryFlags) {
    constexpr DWORD kFullAccess = 0x001F01FF;
    const DWORD size = static_cast<DWORD>(sizeof(ACL) + 2 * (sizeof(ACCESS_ALLOWED_ACE) - sizeof(DWORD)) +
                                          administrators.size() + localSystem.size());
    std::vector<uint8_t> acl(size);
    auto* list = reinterpret_cast<PACL>(acl.data());
    if (administrators.empty() || localSystem.empty() || !::InitializeAcl(list, size, ACL_REVISION) ||
        !::AddAccessAllowedAceEx(list, ACL_REVISION, entryFlags, kFullAccess,
                                 const_cast<uint8_t*>(administrators.data())) ||
        !::AddAccessAllowedAceEx(list, ACL_REVISION, entryFlags, kFullAccess, const_cast<uint8_t*>(localSystem.data())))
        return {};
    return acl;
}

const Unlocker::Acls& Unlocker::BuildAcls() {
    static const Acls acls = [] {
        Acls built;
        built.Administrators = WellKnownSid(WinBuiltinAdministratorsSid);
        built.LocalSystem = WellKnownSid(WinLocalSystemSid);
        built.Inheritable = Acl(built.Administrators, built.LocalSystem, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
        built.Plain = Acl(built.Administrators, built.LocalSystem, 0);
        return built;
    }();
    return acls;
}

}  // namespace Vantorel::Core
