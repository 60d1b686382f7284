#include "core/shell/LimitedToken.h"

#include "core/base/TokenInfo.h"
#include "core/base/WinError.h"
#include "core/shell/LimitedTokenPlan.h"

#include <sddl.h>

#include <vector>

namespace Vantorel::Core {
namespace {

constexpr DWORD kOwnTokenAccess = TOKEN_DUPLICATE | TOKEN_QUERY | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT;

LimitedToken Failed(const wchar_t* what) {
    LimitedToken failed;
    failed.Error = std::wstring(what) + L": " + ErrorMessage(::GetLastError());
    return failed;
}

// What the plan is made from, read once; the SIDs and privileges point into these bytes.
struct OwnToken {
    std::vector<unsigned char> user, groups, privileges, owner;

    [[nodiscard]] bool Read(HANDLE token) {
        user = ReadTokenInformation(token, TokenUser);
        groups = ReadTokenInformation(token, TokenGroups);
        privileges = ReadTokenInformation(token, TokenPrivileges);
        owner = ReadTokenInformation(token, TokenOwner);
        return !user.empty() && !groups.empty() && !privileges.empty() && !owner.empty();
    }
    [[nodiscard]] PSID User() const { return reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid; }
    [[nodiscard]] const TOKEN_GROUPS& Groups() const { return *reinterpret_cast<const TOKEN_GROUPS*>(groups.data()); }
    [[nodiscard]] const TOKEN_PRIVILEGES& Privileges() const {
        return *reinterpret_cast<const TOKEN_PRIVILEGES*>(privileges.data());
    }

    [[nodiscard]] LimitedTokenPlan Plan() const {
        std::vector<std::wstring> groupSids, privilegeNames;
        for (DWORD i = 0; i < Groups().GroupCount; ++i)
            groupSids.push_back(SidText(Groups().Groups[i].Sid).value_or(L""));
        for (DWORD i = 0; i < Privileges().PrivilegeCount; ++i) {
            wchar_t name[128];
            DWORD length = ARRAYSIZE(name);
            LUID luid = Privileges().Privileges[i].Luid;
            privilegeNames.push_back(::LookupPrivilegeNameW(nullptr, &luid, name, &length) ? std::wstring(name, length)
                                                                                           : std::wstring());
        }
        const PSID ownerSid = reinterpret_cast<const TOKEN_OWNER*>(owner.data())->Owner;
        return LimitedTokenRules::Plan(groupSids, privilegeNames, SidText(ownerSid).value_or(L""));
    }
};

// Sets one kind of information whose structure points at a SID or access list of `extra` bytes.
template <class Info>
bool SetInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind, Info info, DWORD extra) {
    return ::SetTokenInformation(token, kind, &info, static_cast<DWORD>(sizeof(Info)) + extra) != FALSE;
}

// An elevated token lets only Administrators and SYSTEM into what it creates, its own process
// and threads included, which a process that only denies as an administrator could then not
// open. The user and SYSTEM get them, as in an unelevated token.
bool SetDefaultAccess(HANDLE token, PSID user) {
    const std::optional<std::wstring> userText = SidText(user);
    if (!userText) return false;
    const std::wstring sddl = L"D:(A;;GA;;;" + *userText + L")(A;;GA;;;SY)";
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (!::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl.c_str(), SDDL_REVISION_1, &descriptor, nullptr))
        return false;
    const UniqueLocal owner(descriptor);
    BOOL present = FALSE, defaulted = FALSE;
    PACL access = nullptr;
    return ::GetSecurityDescriptorDacl(descriptor, &present, &access, &defaulted) && access &&
           SetInformation(token, TokenDefaultDacl, TOKEN_DEFAULT_DACL{access}, access->AclSize);
}

// Nothing when it cannot be told.
std::optional<bool> IsAdministrator(HANDLE primary) {
    UniqueHandle identification;
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(administrators);
    BOOL member = TRUE;
    if (!::DuplicateToken(primary, SecurityIdentification, identification.put()) ||
        !::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) ||
        !::CheckTokenMembership(identification.get(), administrators, &member))
        return std::nullopt;
    return member != FALSE;
}

}  // namespace

LimitedToken LimitedToken::FromOwnToken() {
    UniqueHandle own;
    if (!::OpenProcessToken(::GetCurrentProcess(), kOwnTokenAccess, own.put()))
        return Failed(L"this program's token could not be opened");
    OwnToken facts;
    if (!facts.Read(own.get())) return Failed(L"this program's token could not be read");
    const LimitedTokenPlan plan = facts.Plan();

    // The privileges are named one by one: Wine ignores DISABLE_MAX_PRIVILEGE, and on Windows
    // the list removes the same ones.
    std::vector<SID_AND_ATTRIBUTES> denyOnly;
    for (const size_t i : plan.DenyOnly) denyOnly.push_back({facts.Groups().Groups[i].Sid, 0});
    std::vector<LUID_AND_ATTRIBUTES> removed;
    for (const size_t i : plan.RemovedPrivileges) removed.push_back({facts.Privileges().Privileges[i].Luid, 0});
    LimitedToken made;
    if (!::CreateRestrictedToken(own.get(), 0, static_cast<DWORD>(denyOnly.size()), denyOnly.data(),
                                 static_cast<DWORD>(removed.size()), removed.data(), 0, nullptr, made.Token.put()))
        return Failed(L"this program's token could not be restricted");

    PSID medium = nullptr;
    if (!::ConvertStringSidToSidW(std::wstring(LimitedTokenRules::MediumIntegrity).c_str(), &medium))
        return Failed(L"the medium integrity level could not be named");
    const UniqueLocal mediumOwner(medium);
    if (!SetInformation(made.Token.get(), TokenIntegrityLevel, TOKEN_MANDATORY_LABEL{{medium, SE_GROUP_INTEGRITY}},
                        ::GetLengthSid(medium)))
        return Failed(L"the integrity level could not be lowered to medium");
    if (plan.OwnerBecomesUser &&
        !SetInformation(made.Token.get(), TokenOwner, TOKEN_OWNER{facts.User()}, ::GetLengthSid(facts.User())))
        return Failed(L"the user could not be made the owner of what it creates");
    if (!SetDefaultAccess(made.Token.get(), facts.User()))
        return Failed(L"the access to what it creates could not be set");

    const std::optional<bool> administrator = IsAdministrator(made.Token.get());
    if (!administrator) return Failed(L"whether it still had administrator rights could not be checked");
    if (*administrator) {
        LimitedToken failed;
        failed.Error = L"it still had administrator rights";
        return failed;
    }
    return made;
}

}  // namespace Vantorel::Core
