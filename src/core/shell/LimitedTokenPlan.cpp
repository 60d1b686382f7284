#include "core/shell/LimitedTokenPlan.h"

#include "core/support/Text.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

namespace Vantorel::Core {
namespace {

// The sub-authorities of a SID text ("S-1-5-32-544" gives 5, 32, 544); nothing when it is not one.
std::optional<std::vector<uint32_t>> Parts(std::wstring_view sid) {
    if (!Text::IStartsWith(sid, L"S-1-")) return std::nullopt;
    std::vector<uint32_t> parts;
    size_t start = 4;
    while (start <= sid.size()) {
        const size_t dash = std::min(sid.find(L'-', start), sid.size());
        const std::wstring_view part = sid.substr(start, dash - start);
        const bool digits =
            !part.empty() && std::all_of(part.begin(), part.end(), [](wchar_t c) { return c >= L'0' && c <= L'9'; });
        const std::optional<int64_t> value = digits ? Text::ParseInt64(part) : std::nullopt;
        if (!value || *value > UINT32_MAX) return std::nullopt;
        parts.push_back(static_cast<uint32_t>(*value));
        start = dash + 1;
    }
    return parts;
}

// Built-in groups (S-1-5-32-…): Administrators, Power Users, Account, Server and Print
// Operators, Backup Operators, Pre-Windows 2000 Compatible Access, Network Configuration
// Operators, Cryptographic Operators.
constexpr std::array<uint32_t, 9> kBuiltin = {544, 547, 548, 549, 550, 551, 554, 556, 569};
// A domain's groups (S-1-5-21-a-b-c-…): Enterprise Read-only Domain Controllers, Domain Admins,
// Domain Controllers, Cert Publishers, Schema Admins, Enterprise Admins, Group Policy Creator
// Owners, Read-only Domain Controllers, RAS and IAS Servers.
constexpr std::array<uint32_t, 9> kDomain = {498, 512, 516, 517, 518, 519, 520, 521, 553};
// NT AUTHORITY\Local account and member of Administrators group.
constexpr uint32_t kLocalAdministrator = 114;

template <size_t N>
bool Holds(const std::array<uint32_t, N>& list, uint32_t rid) {
    return std::find(list.begin(), list.end(), rid) != list.end();
}

}  // namespace

bool LimitedTokenRules::IsAdministrativeGroup(std::wstring_view sid) {
    const auto parts = Parts(sid);
    if (!parts || parts->size() < 2 || (*parts)[0] != 5) return false;  // not NT AUTHORITY
    const std::vector<uint32_t>& p = *parts;
    if (p.size() == 2) return p[1] == kLocalAdministrator;
    if (p.size() == 3 && p[1] == 32) return Holds(kBuiltin, p[2]);
    if (p.size() == 6 && p[1] == 21) return Holds(kDomain, p[5]);
    return false;
}

LimitedTokenPlan LimitedTokenRules::Plan(const std::vector<std::wstring>& groups,
                                         const std::vector<std::wstring>& privileges, std::wstring_view owner) {
    LimitedTokenPlan plan;
    for (size_t i = 0; i < groups.size(); ++i)
        if (IsAdministrativeGroup(groups[i])) plan.DenyOnly.push_back(i);
    for (size_t i = 0; i < privileges.size(); ++i)
        if (!Text::IEquals(privileges[i], KeptPrivilege)) plan.RemovedPrivileges.push_back(i);
    plan.OwnerBecomesUser = IsAdministrativeGroup(owner);
    return plan;
}

}  // namespace Vantorel::Core
