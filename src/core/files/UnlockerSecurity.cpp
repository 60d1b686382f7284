// The privileges and the security pieces that every ownership reset uses, and the ownership
// reset of files and folders.
#include "core/files/Unlocker.h"

namespace Vantorel::Core {
namespace {

std::vector<uint8_t> WellKnownSid(WELL_KNOWN_SID_TYPE type) {
    std::vector<uint8_t> sid(SECURITY_MAX_SID_SIZE);
    DWORD size = static_cast<DWORD>(sid.size());
    if (!::CreateWellKnownSid(type, nullptr, sid.data(), &size)) return {};
    sid.resize(size);
    return sid;
}

// A copy of the process's token for impersonation with the privileges enabled, made once; those
// the account lacks stay off. None when no copy could be made.
HANDLE PrivilegedToken() {
    static const UniqueHandle token = [] {
        UniqueHandle process, copy;
        if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_DUPLICATE | TOKEN_QUERY, process.put()) ||
            !::DuplicateTokenEx(process.get(), TOKEN_IMPERSONATE | TOKEN_QUERY | TOKEN_ADJUST_PRIVILEGES, nullptr,
                                SecurityImpersonation, TokenImpersonation, copy.put()))
            return UniqueHandle();
        for (const wchar_t* name : {SE_TAKE_OWNERSHIP_NAME, SE_RESTORE_NAME, SE_BACKUP_NAME, SE_SECURITY_NAME, SE_DEBUG_NAME}) {
            TOKEN_PRIVILEGES request{1, {{{}, SE_PRIVILEGE_ENABLED}}};
            if (::LookupPrivilegeValueW(nullptr, name, &request.Privileges[0].Luid))
                (void)::AdjustTokenPrivileges(copy.get(), FALSE, &request, 0, nullptr, nullptr);
        }
        return copy;
    }();
    return token.get();
}

}  // namespace

Unlocker::Privileged::Privileged() {
    const HANDLE token = PrivilegedToken();
    if (!token) return;
    if (!::OpenThreadToken(::GetCurrentThread(), TOKEN_IMPERSONATE, TRUE, previous_.put())) {
        // A thread that impersonates someone goes back to that afterwards, or is left as it is.
        if (::GetLastError() != ERROR_NO_TOKEN) return;
        previous_.reset();
    }
    held_ = ::SetThreadToken(nullptr, token);
}

Unlocker::Privileged::~Privileged() {
    // No earlier token: back to the process's own.
    if (held_) (void)::SetThreadToken(nullptr, previous_.get());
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
