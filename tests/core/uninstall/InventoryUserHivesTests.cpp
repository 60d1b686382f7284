// A second user's hive loaded under HKEY_USERS, as Windows loads the hive of a signed-in user.
#include "InventoryTestSupport.h"
#include "support/UserHive.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;

class InventoryUserHives : public ::testing::Test {
protected:
    const std::wstring secondSid = L"S-1-5-21-1111-2222-3333-1001";
    Fixture::TempFolder files;
    Fixture::TempKey source;

    void SetUp() override {
        const RegLoc native = source.Create(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SecondApp");
        const RegLoc wow = source.Create(L"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SecondApp");
        const RegLoc wowOnly =
            source.Create(L"Software\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\SecondWowOnly");
        for (const RegLoc& key : {native, wow}) {
            Fixture::SetRegistryString(key, L"DisplayName", L"Second User App");
            Fixture::SetRegistryString(key, L"UninstallString", L"C:\\Users\\second\\AppData\\Local\\App\\u.exe");
        }
        Fixture::SetRegistryString(wowOnly, L"DisplayName", L"Second Wow Only");
        Fixture::SetRegistryString(wowOnly, L"UninstallString", L"C:\\x\\u.exe");
    }
};

TEST_F(InventoryUserHives, EveryLoadedUserHiveIsRead) {
    const Fixture::LoadedUserHive hive(source.Loc(), secondSid, files.Path());
    ASSERT_TRUE(UserRoot(secondSid).Exists());
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* app = One(list, L"SecondApp");
    ASSERT_NE(app, nullptr) << L"listed once although both uninstall keys of the hive hold it";
    EXPECT_EQ(app->Scope, ProgramScope::User);
    EXPECT_EQ(app->UserSid, secondSid);
    EXPECT_EQ(app->Location, UserRoot(secondSid).Child(L"SecondApp"));
    const ProgramEntry* wowOnly = One(list, L"SecondWowOnly");
    ASSERT_NE(wowOnly, nullptr);
    EXPECT_EQ(wowOnly->Scope, ProgramScope::User);
    EXPECT_EQ(wowOnly->ArchText(), L"x64");
    EXPECT_EQ(wowOnly->Location, User32Root(secondSid).Child(L"SecondWowOnly"));
}

TEST_F(InventoryUserHives, ClassesAndServiceAccountHivesAreNotUsers) {
    const Fixture::LoadedUserHive classes(source.Loc(), secondSid + L"_Classes", files.Path());
    const Fixture::LoadedUserHive service(source.Loc(), L"S-1-5-19", files.Path());
    const auto list = ProgramInventory::Load(true, true);
    EXPECT_TRUE(Named(list, L"SecondApp").empty());
    EXPECT_TRUE(Named(list, L"SecondWowOnly").empty());
}

TEST_F(InventoryUserHives, AnUnloadedHiveIsGoneFromTheNextLoad) {
    {
        const Fixture::LoadedUserHive hive(source.Loc(), secondSid, files.Path());
        const auto loaded = ProgramInventory::Load(false, false);
        EXPECT_EQ(Named(loaded, L"SecondApp").size(), 1u);
    }
    const auto unloaded = ProgramInventory::Load(false, false);
    EXPECT_TRUE(Named(unloaded, L"SecondApp").empty());
}

}  // namespace
}  // namespace Vantorel::Core
