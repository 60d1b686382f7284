#include "core/Unlocker.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

bool Opens(const RegLoc& key) { return static_cast<bool>(key.Open()); }

TEST(UnlockerRegistryOwnership, ResetsAKeyTreeParentsFirst) {
    for (RegHive hive : {RegHive::LocalMachine, RegHive::Users}) {
        const auto sid = Reg::CurrentSid();
        ASSERT_TRUE(sid);
        Fixture::TempKey root(hive, hive == RegHive::Users ? *sid + L"\\Software\\VantorelTests" : L"SOFTWARE\\VantorelTests");
        root.SetDword(L"a\\b", L"v", 1);
        Fixture::ShutKey(root.Loc().Child(L"a\\b"));
        Fixture::ShutKey(root.Loc().Child(L"a"));
        ASSERT_FALSE(Opens(root.Loc().Child(L"a")));
        Unlocker::TakeRegistryOwnership(root.Loc().Child(L"a"));
        EXPECT_TRUE(Opens(root.Loc().Child(L"a")));
        EXPECT_EQ(Reg::GetString(root.Loc().Child(L"a\\b"), L"v"), L"1");
    }
    const auto& acls = Unlocker::BuildAcls();
    ASSERT_FALSE(acls.Inheritable.empty());
    const auto* list = reinterpret_cast<const ACL*>(acls.Inheritable.data());
    EXPECT_EQ(list->AclRevision, ACL_REVISION);
    EXPECT_EQ(list->AceCount, 2);
    void* first = nullptr;
    ASSERT_TRUE(::GetAce(const_cast<ACL*>(list), 0, &first));
    auto* ace = static_cast<ACCESS_ALLOWED_ACE*>(first);
    EXPECT_EQ(ace->Header.AceFlags, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE);
    EXPECT_EQ(ace->Mask, 0x001F01FFu);
    EXPECT_TRUE(::IsWellKnownSid(&ace->SidStart, WinBuiltinAdministratorsSid));
    EXPECT_EQ(reinterpret_cast<const ACL*>(Unlocker::BuildAcls().Plain.data())->AceCount, 2);
}

}  // namespace
}  // namespace Vantorel::Core
