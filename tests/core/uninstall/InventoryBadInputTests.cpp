// Registrations written by careless or hostile installers: the list still loads, and each
// value is taken only as far as it is sound.
#include "InventoryTestSupport.h"
#include "core/registry/Reg.h"
#include "core/uninstall/UninstallValues.h"

#include <aclapi.h>
#include <sddl.h>

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;

// Writes the text with its exact length in bytes, so NULs inside it are stored.
void RawText(const Registration& r, std::wstring_view name, std::wstring_view text, DWORD type = REG_SZ) {
    r.Raw(name, type, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)));
}

// A key nobody may open for reading (a protected, empty access list).
void LockKey(const RegLoc& key, bool locked) {
    UniqueKey handle;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, key.Path.c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, handle.put()),
              ERROR_SUCCESS);
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    const wchar_t* sddl = locked ? L"D:P" : L"D:P(A;OICI;KA;;;WD)";
    ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
    UniqueLocal owner(descriptor);
    ASSERT_EQ(::RegSetKeySecurity(handle.get(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
}

TEST(InventoryBadInput, OddValuesAreReadAsFarAsTheyAreSound) {
    const DWORD five = 5;
    const unsigned long long big = 5000000000ULL;
    const unsigned char bytes[] = {1, 2, 3, 4};
    const Registration number(MachineRoot(), L"VantorelNumberName"), binary(MachineRoot(), L"VantorelBinaryName"),
        nuls(MachineRoot(), L"VantorelNuls"), multi(MachineRoot(), L"VantorelMulti"),
        unknown(MachineRoot(), L"VantorelUnknownVar"), odd(MachineRoot(), L"VantorelOddBytes");
    number.Raw(L"DisplayName", REG_DWORD, &five, sizeof five).Raw(L"EstimatedSize", REG_QWORD, &big, sizeof big);
    binary.Raw(L"DisplayName", REG_BINARY, bytes, sizeof bytes);
    RawText(nuls, L"DisplayName", std::wstring_view(L"\0\0 Nul Name \0junk\0", 19));
    RawText(nuls, L"Publisher", std::wstring_view(L"Pub\0lisher", 10));
    RawText(nuls, L"UninstallString", std::wstring_view(L"C:\\App\\u.exe\0C:\\Windows", 24));
    RawText(multi, L"DisplayName", std::wstring_view(L"Multi\0Name\0\0", 12), REG_MULTI_SZ);
    unknown.Text(L"DisplayName", L"Unknown Variable")
        .Text(L"InstallLocation", L"%VANTOREL_NOT_DEFINED%\\App", REG_EXPAND_SZ)
        .Text(L"UninstallString", L"%VANTOREL_NOT_DEFINED%\\u.exe", REG_EXPAND_SZ);
    odd.Raw(L"DisplayName", REG_SZ, "O\0d\0d\0!", 7);  // an odd number of bytes

    const auto list = ProgramInventory::Load(true, true);
    ASSERT_NE(One(list, L"VantorelNumberName"), nullptr);
    EXPECT_EQ(One(list, L"VantorelNumberName")->DisplayName, L"5");
    EXPECT_EQ(One(list, L"VantorelNumberName")->EstimatedSizeBytes, 0);
    EXPECT_TRUE(Named(list, L"VantorelBinaryName").empty());
    const ProgramEntry* n = One(list, L"VantorelNuls");
    ASSERT_NE(n, nullptr);
    EXPECT_EQ(n->DisplayName, L"Nul Name");
    EXPECT_EQ(n->Publisher, L"Pub");
    EXPECT_EQ(n->UninstallString, L"C:\\App\\u.exe") << L"what follows a NUL is not part of the command";
    EXPECT_EQ(One(list, L"VantorelMulti")->DisplayName, L"Multi\nName");
    const ProgramEntry* u = One(list, L"VantorelUnknownVar");
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->InstallLocation, L"%VANTOREL_NOT_DEFINED%\\App");
    EXPECT_TRUE(u->DateText().empty());
    EXPECT_TRUE(ProgramInventory::InstallDirs(*u).empty());
    EXPECT_TRUE(u->UninstallerMissing());
    EXPECT_EQ(One(list, L"VantorelOddBytes")->DisplayName, L"Odd");
}

TEST(InventoryBadInput, OverLongValuesCountAsMissing) {
    const std::wstring huge(40000, L'A');
    const Registration longName(MachineRoot(), L"VantorelLongName"), longPath(MachineRoot(), L"VantorelLongPath");
    longName.Text(L"DisplayName", huge).Text(L"UninstallString", L"C:\\x\\u.exe");
    longPath.Text(L"DisplayName", L"Long Path").Text(L"InstallLocation", L"C:\\" + huge).Text(L"UninstallString", L"C:\\x\\u.exe");
    // The longest sound text, followed by NULs that Windows never reads: still present.
    const std::wstring longest = L"C:\\" + std::wstring(UninstallValues::MaxTextChars - 3, L'B');
    const Registration nulTail(MachineRoot(), L"VantorelNulTail");
    nulTail.Text(L"DisplayName", L"Nul Tail");
    RawText(nulTail, L"InstallLocation", longest + std::wstring(5, L'\0'));
    RawText(nulTail, L"UninstallString", L"C:\\x\\u.exe" + std::wstring(1, L'\0') + huge);
    const auto list = ProgramInventory::Load(true, true);
    EXPECT_TRUE(Named(list, L"VantorelLongName").empty());
    const ProgramEntry* p = One(list, L"VantorelLongPath");
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(p->InstallLocation.empty());
    const ProgramEntry* tail = One(list, L"VantorelNulTail");
    ASSERT_NE(tail, nullptr);
    EXPECT_EQ(tail->InstallLocation, longest);
    EXPECT_EQ(tail->UninstallString, L"C:\\x\\u.exe");
}

TEST(InventoryBadInput, MalformedProductCodes) {
    const Registration shortGuid(MachineRoot(), L"{1234}"), letters(MachineRoot(), L"{ZZZZZZZZ-2222-3333-4444-555555555555}");
    shortGuid.Text(L"DisplayName", L"Short Guid").Text(L"UninstallString", L"MsiExec.exe /X{1234}");
    letters.Text(L"DisplayName", L"Letters").Text(L"UninstallString", L"MsiExec.exe /X{GGGG}").Dword(L"WindowsInstaller", 1);
    const auto list = ProgramInventory::Load(true, true);
    for (const wchar_t* key : {L"{1234}", L"{ZZZZZZZZ-2222-3333-4444-555555555555}"}) {
        const ProgramEntry* e = One(list, key);
        ASSERT_NE(e, nullptr) << key;
        EXPECT_FALSE(e->IsMsi) << key;
        EXPECT_TRUE(e->ProductCode.empty()) << key;
    }
}

TEST(InventoryBadInput, KeysThatCannotBeOpenedAreSkipped) {
    const Registration locked(MachineRoot(), L"VantorelLocked"), fine(MachineRoot(), L"VantorelAfterLocked");
    locked.Text(L"DisplayName", L"Locked").Text(L"UninstallString", L"C:\\x\\u.exe");
    fine.Text(L"DisplayName", L"After Locked").Text(L"UninstallString", L"C:\\x\\u.exe");
    LockKey(locked.Loc(), true);
    UniqueKey probe;
    ASSERT_NE(::RegOpenKeyExW(HKEY_LOCAL_MACHINE, locked.Loc().Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY,
                              probe.put()),
              ERROR_SUCCESS)
        << L"the key must refuse reading for this test";

    const auto list = ProgramInventory::Load(true, true);
    EXPECT_TRUE(Named(list, L"VantorelLocked").empty());
    EXPECT_EQ(Named(list, L"VantorelAfterLocked").size(), 1u);
    LockKey(locked.Loc(), false);
}

TEST(InventoryBadInput, AnUnreadableUserRootLeavesTheRestOfTheList) {
    const std::wstring sid = *Reg::CurrentSid();
    const Registration user(UserRoot(sid), L"VantorelUserLocked"), machine(MachineRoot(), L"VantorelMachineOk");
    user.Text(L"DisplayName", L"User Locked").Text(L"UninstallString", L"C:\\x\\u.exe");
    machine.Text(L"DisplayName", L"Machine Ok").Text(L"UninstallString", L"C:\\x\\u.exe");
    const RegLoc root = UserRoot(sid);
    auto lock = [&](const wchar_t* sddl) {
        UniqueKey handle;
        ASSERT_EQ(::RegOpenKeyExW(HKEY_USERS, root.Path.c_str(), 0, WRITE_DAC | KEY_WOW64_64KEY, handle.put()),
                  ERROR_SUCCESS);
        PSECURITY_DESCRIPTOR descriptor = nullptr;
        ASSERT_TRUE(::ConvertStringSecurityDescriptorToSecurityDescriptorW(sddl, SDDL_REVISION_1, &descriptor, nullptr));
        UniqueLocal owner(descriptor);
        ASSERT_EQ(::RegSetKeySecurity(handle.get(), DACL_SECURITY_INFORMATION, descriptor), ERROR_SUCCESS);
    };
    lock(L"D:P");
    const auto list = ProgramInventory::Load(true, true);
    lock(L"D:P(A;OICI;KA;;;WD)");
    EXPECT_TRUE(Named(list, L"VantorelUserLocked").empty());
    EXPECT_EQ(Named(list, L"VantorelMachineOk").size(), 1u);
}

}  // namespace
}  // namespace Vantorel::Core
