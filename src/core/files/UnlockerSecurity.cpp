// The privileges and the security pieces that every ownership reset uses, and the ownership
// reset of files and folders.
#include "core/files/Unlocker.h"

#include "core/base/Native.h"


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
    // A static's initialiser runs once and holds every other caller until it has finished: no
    // thread goes on to an ownership change before the privileges were requested. Ones the
    // account lacks are not asked for again.
    static const bool requested = [] {
        for (const wchar_t* name : {L"SeTakeOwnershipPrivilege", L"SeRestorePrivilege", L"SeBackupPrivilege",
                                    L"SeSecurityPrivilege", L"SeDebugPrivilege"})
            (void)Native::EnablePrivilege(name);
        return true;
    }();
    (void)requested;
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
