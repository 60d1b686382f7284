// Registry-only uninstall registrations in both machine views and the current user's hive.
#include "InventoryTestSupport.h"
#include "core/registry/Reg.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;

const std::wstring& Sid() { return *Reg::CurrentSid(); }

TEST(InventoryEntries, ReadsEveryField) {
    const Registration full(MachineRoot(), L"VantorelFull");
    full.Text(L"DisplayName", L"  Full App  ")
        .Text(L"Publisher", L"Full Corp")
        .Text(L"DisplayVersion", L"3.2.1")
        .Text(L"InstallLocation", L"%ProgramFiles%\\Full App", REG_EXPAND_SZ)
        .Text(L"InstallSource", L"D:\\Setup")
        .Text(L"UninstallString", L"\"C:\\Program Files\\Full App\\uninst.exe\" /x")
        .Text(L"QuietUninstallString", L"\"C:\\Program Files\\Full App\\uninst.exe\" /S")
        .Text(L"ModifyPath", L"C:\\Program Files\\Full App\\setup.exe /modify")
        .Text(L"DisplayIcon", L"C:\\Program Files\\Full App\\app.exe,0")
        .Text(L"HelpLink", L"https://example.invalid/help")
        .Text(L"URLInfoAbout", L"https://example.invalid")
        .Text(L"Comments", L"A comment")
        .Dword(L"EstimatedSize", 2048)
        .Text(L"InstallDate", L"20240301")
        .Dword(L"NoRemove", 1)
        .Dword(L"SystemComponent", 0);

    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* e = One(list, L"VantorelFull");
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->DisplayName, L"Full App");
    EXPECT_EQ(e->Publisher, L"Full Corp");
    EXPECT_EQ(e->DisplayVersion, L"3.2.1");
    EXPECT_EQ(e->InstallLocation, L"%ProgramFiles%\\Full App");  // as stored, not expanded
    EXPECT_EQ(e->InstallSource, L"D:\\Setup");
    EXPECT_EQ(e->UninstallString, L"\"C:\\Program Files\\Full App\\uninst.exe\" /x");
    EXPECT_EQ(e->QuietUninstallString, L"\"C:\\Program Files\\Full App\\uninst.exe\" /S");
    EXPECT_EQ(e->ModifyPath, L"C:\\Program Files\\Full App\\setup.exe /modify");
    EXPECT_EQ(e->DisplayIcon, L"C:\\Program Files\\Full App\\app.exe,0");
    EXPECT_EQ(e->HelpLink, L"https://example.invalid/help");
    EXPECT_EQ(e->URLInfoAbout, L"https://example.invalid");
    EXPECT_EQ(e->Comments, L"A comment");
    EXPECT_EQ(e->EstimatedSizeBytes, 2097152);
    EXPECT_EQ(e->DateText(), L"2024-03-01");
    EXPECT_TRUE(e->NoRemove);
    EXPECT_FALSE(e->SystemComponent);
    EXPECT_FALSE(e->IsMsi);
    EXPECT_FALSE(e->IsUpdate);
    EXPECT_EQ(e->Scope, ProgramScope::Machine64);
    EXPECT_TRUE(e->UserSid.empty());
    EXPECT_EQ(e->Location, full.Loc());
    EXPECT_EQ(e->ArchText(), L"x64");
    EXPECT_EQ(e->ToString(), L"Full App");
    EXPECT_EQ(e->Bundle, nullptr);
}

TEST(InventoryEntries, ViewsAndUserHivesAndDuplicates) {
    const std::wstring name = L"VantorelBoth";
    const Registration native(MachineRoot(), name), wow(Machine32Root(), name);
    const Registration user(UserRoot(Sid()), name), userWow(User32Root(Sid()), name);
    for (const auto* r : {&native, &wow, &user, &userWow})
        r->Text(L"DisplayName", L"Both Views").Text(L"UninstallString", L"C:\\Both\\u.exe");

    const auto list = ProgramInventory::Load(false, false);
    const auto found = Named(list, name);
    ASSERT_EQ(found.size(), 3u) << L"machine views are listed apart, one user hive once";
    std::vector<ProgramScope> scopes;
    for (const auto* e : found) scopes.push_back(e->Scope);
    std::sort(scopes.begin(), scopes.end());
    EXPECT_EQ(scopes, (std::vector<ProgramScope>{ProgramScope::Machine64, ProgramScope::Machine32, ProgramScope::User}));
    for (const auto* e : found) {
        if (e->Scope == ProgramScope::Machine32) {
            EXPECT_EQ(e->ArchText(), L"x86");
            EXPECT_FALSE(e->Is64());
        }
        if (e->Scope == ProgramScope::User) {
            EXPECT_EQ(e->UserSid, Sid());
            EXPECT_EQ(e->Location, user.Loc()) << L"the native user key is read first and stays";
            EXPECT_EQ(e->ArchText(), L"x64");
        }
    }
}

TEST(InventoryEntries, FiltersFollowTheSettings) {
    const Registration system(MachineRoot(), L"VantorelSystem"), noCommand(MachineRoot(), L"VantorelNoCommand"),
        child(MachineRoot(), L"VantorelChild"), security(MachineRoot(), L"VantorelSecurity"),
        hotfix(Machine32Root(), L"VantorelHotfix"), plain(MachineRoot(), L"VantorelPlain");
    system.Text(L"DisplayName", L"System Part").Text(L"UninstallString", L"C:\\x\\u.exe").Dword(L"SystemComponent", 1);
    noCommand.Text(L"DisplayName", L"No Command");
    child.Text(L"DisplayName", L"Child Update").Text(L"UninstallString", L"C:\\x\\u.exe").Text(L"ParentKeyName", L"Parent");
    security.Text(L"DisplayName", L"Security Fix").Text(L"UninstallString", L"C:\\x\\u.exe").Text(L"ReleaseType", L"Security Update");
    hotfix.Text(L"DisplayName", L"Hot Fix").Text(L"UninstallString", L"C:\\x\\u.exe").Text(L"ReleaseType", L"hotfix");
    plain.Text(L"DisplayName", L"Plain").Text(L"UninstallString", L"C:\\x\\u.exe").Dword(L"SystemComponent", 2);

    const std::wstring systemKeys[] = {L"VantorelSystem", L"VantorelNoCommand"};
    const std::wstring updateKeys[] = {L"VantorelChild", L"VantorelSecurity", L"VantorelHotfix"};
    struct Case {
        bool showSystem, showUpdates;
    } cases[] = {{false, false}, {true, false}, {false, true}, {true, true}};
    for (const auto& c : cases) {
        const auto list = ProgramInventory::Load(c.showSystem, c.showUpdates);
        for (const auto& key : systemKeys) EXPECT_EQ(Named(list, key).size(), c.showSystem ? 1u : 0u) << key;
        for (const auto& key : updateKeys) EXPECT_EQ(Named(list, key).size(), c.showUpdates ? 1u : 0u) << key;
        EXPECT_EQ(Named(list, L"VantorelPlain").size(), 1u) << L"SystemComponent other than 1 is no system component";
    }
}

TEST(InventoryEntries, EntriesWithoutADisplayNameAreNoPrograms) {
    const Registration missing(MachineRoot(), L"VantorelNoName"), blank(MachineRoot(), L"VantorelBlankName");
    missing.Text(L"UninstallString", L"C:\\x\\u.exe");
    blank.Text(L"DisplayName", L" \t ").Text(L"UninstallString", L"C:\\x\\u.exe");
    const auto list = ProgramInventory::Load(true, true);
    EXPECT_TRUE(Named(list, L"VantorelNoName").empty());
    EXPECT_TRUE(Named(list, L"VantorelBlankName").empty());
}

TEST(InventoryEntries, WindowsInstallerProductCodes) {
    const Registration flagOnly(MachineRoot(), L"VantorelFoo");
    flagOnly.Text(L"DisplayName", L"Flag Only").Text(L"UninstallString", L"C:\\Foo\\u.exe").Dword(L"WindowsInstaller", 1);
    const std::wstring lower = L"{abcdef01-2345-6789-abcd-ef0123456789}";
    const Registration byKey(MachineRoot(), lower);
    byKey.Text(L"DisplayName", L"By Key").Text(L"UninstallString", L"MsiExec.exe /X" + lower);
    const Registration byCommand(MachineRoot(), L"VantorelByCommand");
    byCommand.Text(L"DisplayName", L"By Command")
        .Text(L"UninstallString", L"msiexec /x {11111111-2222-3333-4444-555555555555} /qb");

    const auto list = ProgramInventory::Load(true, true);
    const ProgramEntry* foo = One(list, L"VantorelFoo");
    ASSERT_NE(foo, nullptr);
    EXPECT_FALSE(foo->IsMsi);
    EXPECT_TRUE(foo->ProductCode.empty());
    const ProgramEntry* key = One(list, lower);
    ASSERT_NE(key, nullptr);
    EXPECT_TRUE(key->IsMsi);
    EXPECT_EQ(key->ProductCode, L"{ABCDEF01-2345-6789-ABCD-EF0123456789}");
    const ProgramEntry* command = One(list, L"VantorelByCommand");
    ASSERT_NE(command, nullptr);
    EXPECT_TRUE(command->IsMsi);
    EXPECT_EQ(command->ProductCode, L"{11111111-2222-3333-4444-555555555555}");
}

TEST(InventoryEntries, SizesAndInstallDates) {
    const Fixture::TempFolder folder;
    const std::wstring installed = folder.MakeFolder(L"Dated App");
    const DWORD negative = 0xFFFFFFFF;
    const Registration zero(MachineRoot(), L"VantorelSize0"), minus(MachineRoot(), L"VantorelSizeNeg"),
        text(MachineRoot(), L"VantorelSizeText"), kb(MachineRoot(), L"VantorelSize2048"),
        fallback(MachineRoot(), L"VantorelDateFallback"), none(MachineRoot(), L"VantorelNoDate"),
        general(MachineRoot(), L"VantorelGeneralDate");
    zero.Text(L"DisplayName", L"S0").Dword(L"EstimatedSize", 0);
    minus.Text(L"DisplayName", L"S1").Raw(L"EstimatedSize", REG_DWORD, &negative, sizeof negative);
    text.Text(L"DisplayName", L"S2").Text(L"EstimatedSize", L"2048");
    kb.Text(L"DisplayName", L"S3").Dword(L"EstimatedSize", 2048);
    fallback.Text(L"DisplayName", L"D1").Text(L"InstallDate", L"not a date").Text(L"InstallLocation", installed);
    none.Text(L"DisplayName", L"D2").Text(L"InstallLocation", folder / L"Missing");
    general.Text(L"DisplayName", L"D3").Text(L"InstallDate", L"2023-12-24 18:00:00");

    const auto list = ProgramInventory::Load(true, true);
    EXPECT_EQ(One(list, L"VantorelSize0")->EstimatedSizeBytes, 0);
    EXPECT_EQ(One(list, L"VantorelSizeNeg")->EstimatedSizeBytes, 0);
    EXPECT_EQ(One(list, L"VantorelSizeText")->EstimatedSizeBytes, 0);
    EXPECT_EQ(One(list, L"VantorelSize2048")->EstimatedSizeBytes, 2097152);

    WIN32_FILE_ATTRIBUTE_DATA data;
    ASSERT_TRUE(::GetFileAttributesExW(installed.c_str(), GetFileExInfoStandard, &data));
    SYSTEMTIME utc, local;
    ::FileTimeToSystemTime(&data.ftCreationTime, &utc);
    ::SystemTimeToTzSpecificLocalTime(nullptr, &utc, &local);
    Invariant::DateTime created;
    created.Year = local.wYear;
    created.Month = local.wMonth;
    created.Day = local.wDay;
    EXPECT_EQ(One(list, L"VantorelDateFallback")->DateText(), Invariant::Format(created, L"yyyy-MM-dd"));
    EXPECT_EQ(One(list, L"VantorelNoDate")->DateText(), L"");
    EXPECT_EQ(One(list, L"VantorelGeneralDate")->DateText(), L"2023-12-24");
}

TEST(InventoryEntries, SortedByNameIgnoringCase) {
    const Registration b(MachineRoot(), L"VantorelSortB"), a(Machine32Root(), L"VantorelSortA"),
        c(UserRoot(Sid()), L"VantorelSortC");
    b.Text(L"DisplayName", L"beta sort").Text(L"UninstallString", L"C:\\x\\u.exe");
    a.Text(L"DisplayName", L"Alpha sort").Text(L"UninstallString", L"C:\\x\\u.exe");
    c.Text(L"DisplayName", L"ALPHA SORT 2").Text(L"UninstallString", L"C:\\x\\u.exe");
    const auto list = ProgramInventory::Load(false, false);
    EXPECT_TRUE(std::is_sorted(list.begin(), list.end(), [](const auto& x, const auto& y) {
        return Text::ICompare(x->DisplayName, y->DisplayName) < 0;
    }));
    auto at = [&](std::wstring_view key) {
        return std::find_if(list.begin(), list.end(), [&](const auto& e) { return e->KeyName == key; }) - list.begin();
    };
    EXPECT_LT(at(L"VantorelSortA"), at(L"VantorelSortC"));
    EXPECT_LT(at(L"VantorelSortC"), at(L"VantorelSortB"));
}

TEST(InventoryEntries, EachLoadBuildsFreshEntries) {
    const Registration r(MachineRoot(), L"VantorelFresh");
    r.Text(L"DisplayName", L"Fresh").Text(L"UninstallString", L"C:\\x\\u.exe");
    const auto first = ProgramInventory::Load(false, false), second = ProgramInventory::Load(false, false);
    ASSERT_NE(One(first, L"VantorelFresh"), nullptr);
    EXPECT_NE(One(first, L"VantorelFresh"), One(second, L"VantorelFresh"));
}

}  // namespace
}  // namespace Vantorel::Core
