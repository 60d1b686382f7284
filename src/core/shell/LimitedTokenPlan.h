#pragma once
// What a limited token keeps of this program's own token: the rights its user has without
// elevation, as Windows gives them to an unelevated process of an administrator. The groups
// that make an account an administrator stay in it only to deny access; every privilege but
// the one each process holds goes; the integrity level is medium. LimitedToken.h makes the
// token from this plan.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

struct LimitedTokenPlan {
    std::vector<size_t> DenyOnly;           // indexes of the groups that only deny from now on
    std::vector<size_t> RemovedPrivileges;  // indexes of the privileges that go
    // The default owner of what the process creates is one of those groups, which a process
    // cannot give as owner once it only denies: its user owns what it creates instead.
    bool OwnerBecomesUser = false;
};

class LimitedTokenRules {
public:
    // Medium, the level of an unelevated process.
    static constexpr std::wstring_view MediumIntegrity = L"S-1-16-8192";
    // The one privilege every process has: passing through folders it may not list.
    static constexpr std::wstring_view KeptPrivilege = L"SeChangeNotifyPrivilege";

    // A group that Windows leaves out of an administrator's unelevated token: the built-in
    // Administrators and the operator groups, "local account and member of Administrators",
    // and a domain's administrator and domain-controller groups. `sid` in its text form.
    [[nodiscard]] static bool IsAdministrativeGroup(std::wstring_view sid);
    // groups and owner as SID texts, privileges by name, all as the token lists them.
    [[nodiscard]] static LimitedTokenPlan Plan(const std::vector<std::wstring>& groups,
                                               const std::vector<std::wstring>& privileges, std::wstring_view owner);
};

}  // namespace Vantorel::Core
