#include "core/files/Unlocker.h"
#include "core/registry/Reg.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <thread>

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

TEST(UnlockerRegistryOwnership, LinksAreResetAsLinksAndNeverFollowed) {
    Fixture::TempKey root;
    Fixture::TempKey outside;  // a key elsewhere that a planted link points to
    outside.SetDword(L"inner", L"v", 1);
    const Fixture::RegistryLink link(root.Loc().Child(L"link"), outside.Loc());
    ASSERT_TRUE(Opens(root.Loc().Child(L"link\\inner")));  // the link leads to the outside key
    Fixture::ShutKey(outside.Loc().Child(L"inner"));
    Fixture::ShutKey(outside.Loc());
    ASSERT_FALSE(Opens(outside.Loc()));

    Unlocker::TakeRegistryOwnership(root.Loc());
    EXPECT_FALSE(Opens(outside.Loc()));
    EXPECT_FALSE(Opens(outside.Loc().Child(L"inner")));
    Unlocker::TakeRegistryOwnership(root.Loc().Child(L"link"));  // the link itself as the target
    EXPECT_FALSE(Opens(outside.Loc()));

    Unlocker::TakeRegistryOwnership(outside.Loc());  // so that the fixture can remove it
}

TEST(UnlockerPrivileges, HeldByTheAskingThreadAloneAndOnlyWhileItAsks) {
    // The first calls of the process race: none of them may go on before the privileges are on.
    using Fixture::PrivilegeEnabled;
    std::atomic<int> ready{0};
    std::atomic<int> off{0};
    std::atomic<int> kept{0};
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i)
        threads.emplace_back([&] {
            ++ready;
            while (ready < 8) std::this_thread::yield();
            {
                const Unlocker::Privileged privileged;
                if (!PrivilegeEnabled(SE_TAKE_OWNERSHIP_NAME) || !PrivilegeEnabled(SE_RESTORE_NAME)) ++off;
            }
            if (PrivilegeEnabled(SE_RESTORE_NAME) || PrivilegeEnabled(SE_BACKUP_NAME)) ++kept;
        });
    for (auto& t : threads) t.join();
    EXPECT_EQ(off, 0);
    EXPECT_EQ(kept, 0);
    EXPECT_FALSE(PrivilegeEnabled(SE_RESTORE_NAME));  // the process's own token never had them

    {
        const Unlocker::Privileged outer;
        { const Unlocker::Privileged inner; }
        EXPECT_TRUE(PrivilegeEnabled(SE_RESTORE_NAME));  // the inner scope gave back the outer's token
    }
    EXPECT_FALSE(PrivilegeEnabled(SE_RESTORE_NAME));
}

}  // namespace
}  // namespace Vantorel::Core
