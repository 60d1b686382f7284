// A second user's hive loaded under HKEY_USERS, as Windows loads the hive of a signed-in user.
#include "InventoryTestSupport.h"
#include "core/registry/Reg.h"
#include "support/UserHive.h"

#include <gtest/gtest.h>

#include <algorithm>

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

// Two users who installed the same per-user program each keep their own row: removing one
// user's copy must not take the other's for a leftover.
TEST_F(InventoryUserHives, TheSameProgramOfTwoUsersIsListedOncePerUser) {
    const std::wstring code = L"{5C0FFEE1-4444-4A2B-9C3D-4E5F6A7B8C01}";
    const std::wstring packed = *ProductCode::Pack(code);
    const std::wstring products = L"Software\\Microsoft\\Installer\\Products\\" + packed;
    source.SetString(products, L"ProductName", L"Second Registered Product");
    const std::wstring ownSid = *Reg::CurrentSid();
    const Registration own(UserRoot(ownSid), L"SecondApp");
    own.Text(L"DisplayName", L"Second User App").Text(L"UninstallString", L"C:\\Users\\me\\AppData\\Local\\App\\u.exe");
    const Fixture::TempKey ownProducts(RegLoc(RegHive::Users, ownSid + L"\\" + products));
    ownProducts.SetString({}, L"ProductName", L"Second Registered Product");
    const Fixture::LoadedUserHive hive(source.Loc(), secondSid, files.Path());

    const auto list = ProgramInventory::Load(true, true);
    for (const wchar_t* keyName : {L"SecondApp", code.c_str()}) {
        const auto rows = Named(list, keyName);
        ASSERT_EQ(rows.size(), 2u) << Text::ToUtf8(keyName);
        std::vector<std::wstring> sids{rows[0]->UserSid, rows[1]->UserSid};
        std::sort(sids.begin(), sids.end());
        std::vector<std::wstring> expected{secondSid, ownSid};
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(sids, expected) << Text::ToUtf8(keyName);
        for (const auto* row : rows) EXPECT_EQ(row->Scope, ProgramScope::User);
    }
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
