// What a limited token keeps: the groups that make an account an administrator only deny, no
// privilege but passing through folders stays, and what the process creates is its user's.
#include "core/shell/LimitedTokenPlan.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(LimitedTokenPlan, AdministrativeGroupsAreTheOnesWindowsLeavesOutOfAnUnelevatedToken) {
    const struct {
        const wchar_t* sid;
        bool administrative;
    } cases[] = {
        {L"S-1-5-32-544", true},   // Administrators
        {L"s-1-5-32-544", true},   // as any tool may write it
        {L"S-1-5-32-547", true},   // Power Users
        {L"S-1-5-32-551", true},   // Backup Operators
        {L"S-1-5-32-556", true},   // Network Configuration Operators
        {L"S-1-5-32-569", true},   // Cryptographic Operators
        {L"S-1-5-114", true},      // local account and member of Administrators
        {L"S-1-5-21-1004336348-1177238915-682003330-512", true},  // Domain Admins
        {L"S-1-5-21-1004336348-1177238915-682003330-519", true},  // Enterprise Admins
        {L"S-1-5-21-1004336348-1177238915-682003330-498", true},  // Enterprise Read-only DCs
        {L"S-1-5-32-545", false},  // Users
        {L"S-1-5-32-546", false},  // Guests
        {L"S-1-5-113", false},     // local account
        {L"S-1-5-11", false},      // Authenticated Users
        {L"S-1-1-0", false},       // Everyone
        {L"S-1-5-21-1004336348-1177238915-682003330-513", false},   // Domain Users
        {L"S-1-5-21-1004336348-1177238915-682003330-1000", false},  // a user
        {L"S-1-5-21-0-0-0-512-1", false},  // not a domain group: one part too many
        {L"S-1-5-21-0-0-512", false},      // one too few
        {L"S-1-16-12288", false},          // an integrity level
        {L"S-1-5-5-0-80123", false},       // a logon session
        {L"S-1-5-32-544x", false},
        {L"S-1-5-32-", false},
        {L"S-1-5-32-4294967840", false},   // beyond 32 bits, not 544 by wrapping
        {L"X-1-5-32-544", false},
        {L"", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LimitedTokenRules::IsAdministrativeGroup(c.sid), c.administrative)
            << testing::PrintToString(std::wstring(c.sid));
}

TEST(LimitedTokenPlan, AdministratorsOnlyDenyEveryPrivilegeButPassingThroughGoesAndTheUserOwns) {
    const std::vector<std::wstring> groups = {L"S-1-1-0", L"S-1-5-32-544", L"S-1-5-114", L"S-1-5-32-545",
                                              L"S-1-5-21-1-2-3-513", L"S-1-5-21-1-2-3-512"};
    const std::vector<std::wstring> privileges = {L"SeBackupPrivilege", L"SeChangeNotifyPrivilege", L"SeDebugPrivilege",
                                                  L"SeShutdownPrivilege", L"sechangenotifyprivilege"};
    const LimitedTokenPlan elevated = LimitedTokenRules::Plan(groups, privileges, L"S-1-5-32-544");
    EXPECT_EQ(elevated.DenyOnly, (std::vector<size_t>{1, 2, 5}));
    EXPECT_EQ(elevated.RemovedPrivileges, (std::vector<size_t>{0, 2, 3}));
    EXPECT_TRUE(elevated.OwnerBecomesUser);

    // An owner that is the user or an ordinary group stays; a token without administrators
    // keeps its groups as they are.
    const LimitedTokenPlan plain = LimitedTokenRules::Plan({L"S-1-1-0", L"S-1-5-32-545"}, {}, L"S-1-5-21-1-2-3-1000");
    EXPECT_TRUE(plain.DenyOnly.empty());
    EXPECT_TRUE(plain.RemovedPrivileges.empty());
    EXPECT_FALSE(plain.OwnerBecomesUser);
    EXPECT_FALSE(LimitedTokenRules::Plan({}, {}, L"S-1-5-21-1-2-3-513").OwnerBecomesUser);
}

}  // namespace
}  // namespace Vantorel::Core
