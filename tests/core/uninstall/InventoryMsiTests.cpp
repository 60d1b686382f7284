// Products installed by the prefix's own msiexec from small wixl packages, so the Installer
// records read here are the ones Windows Installer writes.
#include "InventoryTestSupport.h"
#include "core/registry/Reg.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;

const std::wstring kMachineCode = L"{6A1B2C3D-1111-4E5F-8A9B-0C1D2E3F4A01}";
const std::wstring kUserCode = L"{6A1B2C3D-2222-4E5F-8A9B-0C1D2E3F4A01}";

DWORD RunMsiexec(const std::wstring& arguments) {
    std::wstring command = L"\"" + PathUtil::Combine(PathUtil::System32(), L"msiexec.exe") + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process))
        return ::GetLastError();
    UniqueHandle owner(process.hProcess), thread(process.hThread);
    (void)Fixture::Ends(process.hProcess);
    DWORD code = 1;
    ::GetExitCodeProcess(process.hProcess, &code);
    return code;
}

void InstallFixtures() {
    for (const wchar_t* package : {L"inventory-machine.msi", L"inventory-user.msi"}) {
        const std::wstring path = Fixture::BuiltFixture(package);
        ASSERT_TRUE(PathUtil::FileExists(path)) << path;
        ASSERT_EQ(RunMsiexec(L"/i \"" + path + L"\" /qn"), 0u) << package;
    }
}

class InventoryInstalledMsi : public ::testing::Test {
protected:
    static void SetUpTestSuite() { InstallFixtures(); }
};

TEST_F(InventoryInstalledMsi, MachineProductWithItsInstallerRecord) {
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* e = One(list, kMachineCode);
    ASSERT_NE(e, nullptr) << L"listed once: the Installer records complete the entry, they add none";
    EXPECT_EQ(e->DisplayName, L"Vantorel Fixture Machine");
    EXPECT_EQ(e->Publisher, L"Vantorel Fixtures");
    EXPECT_EQ(e->DisplayVersion, L"1.2.3");
    EXPECT_EQ(e->Comments, L"Installed by the inventory tests");
    EXPECT_EQ(e->Scope, ProgramScope::Machine64);
    EXPECT_TRUE(e->IsMsi);
    EXPECT_FALSE(e->IsOrphanMsi);
    EXPECT_EQ(e->ProductCode, kMachineCode);
    ASSERT_FALSE(e->LocalPackage.empty());
    EXPECT_TRUE(PathUtil::FileExists(e->LocalPackage));
    EXPECT_FALSE(e->MsiPackageMissing);
    EXPECT_FALSE(e->UninstallerMissing());
    EXPECT_FALSE(e->DateText().empty());
}

TEST_F(InventoryInstalledMsi, PerUserProductTakesItsRecordFromTheUsersUserData) {
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* e = One(list, kUserCode);
    ASSERT_NE(e, nullptr);
    EXPECT_EQ(e->DisplayName, L"Vantorel Fixture User");
    EXPECT_TRUE(e->IsMsi);
    EXPECT_FALSE(e->LocalPackage.empty());
    const auto metadata = ProgramInventory::LookupMsiMetadata(kUserCode);
    EXPECT_EQ(metadata.Name, L"Vantorel Fixture User");
    EXPECT_EQ(metadata.LocalPackage, e->LocalPackage);
}

TEST_F(InventoryInstalledMsi, LookupByEveryForm) {
    const auto packed = ProductCode::Pack(kMachineCode).value();
    for (const std::wstring& form : {kMachineCode, kMachineCode.substr(1, 36), Text::ToLower(packed)}) {
        const auto metadata = ProgramInventory::LookupMsiMetadata(form);
        EXPECT_EQ(metadata.Name, L"Vantorel Fixture Machine") << form;
        EXPECT_EQ(metadata.Publisher, L"Vantorel Fixtures") << form;
        ASSERT_TRUE(metadata.LocalPackage) << form;
        EXPECT_TRUE(PathUtil::FileExists(*metadata.LocalPackage)) << form;
    }
    const auto unknown = ProgramInventory::LookupMsiMetadata(L"{00000000-1111-2222-3333-444444444444}");
    EXPECT_FALSE(unknown.Name || unknown.LocalPackage);
}

class InventoryOrphanMsi : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        InstallFixtures();
        // What a broken uninstaller leaves: the Installer records without the uninstall entry.
        Fixture::DeleteRegistryTree(MachineRoot().Child(kMachineCode));
        Fixture::DeleteRegistryTree(MachineRoot().Child(kUserCode));
        for (const auto& sid : {std::wstring(L"S-1-5-18"), *Reg::CurrentSid()})
            Fixture::DeleteRegistryTree(UserRoot(sid).Child(kUserCode));
    }
};

TEST_F(InventoryOrphanMsi, ProductsListedFromTheirRecords) {
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* machine = One(list, kMachineCode);
    ASSERT_NE(machine, nullptr);
    EXPECT_TRUE(machine->IsOrphanMsi);
    EXPECT_TRUE(machine->IsMsi);
    EXPECT_EQ(machine->Scope, ProgramScope::Machine64);
    EXPECT_TRUE(machine->UserSid.empty());
    EXPECT_EQ(machine->DisplayName, L"Vantorel Fixture Machine");
    EXPECT_EQ(machine->Publisher, L"Vantorel Fixtures");
    EXPECT_TRUE(Text::IContains(machine->UninstallString, kMachineCode)) << machine->UninstallString;
    const std::wstring packed = ProductCode::Pack(kMachineCode).value();
    EXPECT_EQ(machine->Location,
              RegLoc(RegHive::LocalMachine,
                     L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" + packed));
    EXPECT_FALSE(machine->MsiPackageMissing);

    const ProgramEntry* user = One(list, kUserCode);
    ASSERT_NE(user, nullptr);
    EXPECT_TRUE(user->IsOrphanMsi);
    EXPECT_EQ(user->Scope, ProgramScope::User);
    EXPECT_EQ(user->UserSid, *Reg::CurrentSid());
}

TEST_F(InventoryOrphanMsi, AGoneCachedPackageMeansNoUninstaller) {
    const auto first = ProgramInventory::Load(false, false);
    const ProgramEntry* before = One(first, kMachineCode);
    ASSERT_NE(before, nullptr);
    const std::wstring package = before->LocalPackage;
    ASSERT_TRUE(::DeleteFileW(package.c_str()));
    ASSERT_FALSE(PathUtil::FileExists(package));
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* after = One(list, kMachineCode);
    ASSERT_NE(after, nullptr);
    EXPECT_TRUE(after->MsiPackageMissing);
    EXPECT_TRUE(after->UninstallerMissing());
}

// Product registrations without any UserData record, written as the registry holds them.
TEST(InventoryRegisteredProducts, RegistrationsWithoutRecords) {
    const std::wstring machineCode = L"{0A0B0C0D-1234-4321-ABCD-00000000AA01}";
    const std::wstring userCode = L"{0A0B0C0D-1234-4321-ABCD-00000000AA02}";
    const std::wstring bothCode = L"{0A0B0C0D-1234-4321-ABCD-00000000AA03}";
    const std::wstring knownCode = L"{0A0B0C0D-1234-4321-ABCD-00000000AA04}";
    const std::wstring sid = *Reg::CurrentSid();
    const RegLoc machineProducts(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products");
    const RegLoc userProducts(RegHive::Users, sid + L"\\Software\\Microsoft\\Installer\\Products");
    const RegLoc userData(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products");
    auto packed = [](const std::wstring& code) { return ProductCode::Pack(code).value(); };

    const Fixture::TempKey machine(machineProducts.Child(packed(machineCode))), user(userProducts.Child(packed(userCode))),
        both(machineProducts.Child(packed(bothCode))), record(userData.Child(packed(bothCode))),
        known(machineProducts.Child(packed(knownCode))), badName(machineProducts.Child(L"XYZ")),
        blank(machineProducts.Child(L"D0C0B0A0432112344321ABCD00000000"));
    machine.SetString({}, L"ProductName", L" Registered Product ");
    user.SetString({}, L"ProductName", L"Registered User Product");
    both.SetString({}, L"ProductName", L"Registration Name");
    record.SetString(L"InstallProperties", L"DisplayName", L"Record Name");
    record.SetString(L"InstallProperties", L"Publisher", L"Record Publisher");
    record.SetString(L"InstallProperties", L"LocalPackage", L"C:\\windows\\Installer\\gone.msi");
    known.SetString({}, L"ProductName", L"Known Product");
    badName.SetString({}, L"ProductName", L"Bad Name");
    blank.SetString({}, L"ProductName", L"  ");
    // An uninstall entry named by the code of a registered product.
    const Registration entry(MachineRoot(), knownCode);
    entry.Text(L"DisplayName", L"Known Product").Text(L"UninstallString", L"C:\\Known\\u.exe");

    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* m = One(list, machineCode);
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->DisplayName, L"Registered Product");
    EXPECT_EQ(m->Publisher, L"Windows Installer");
    EXPECT_EQ(m->UninstallString, L"msiexec.exe /X" + machineCode);
    EXPECT_TRUE(m->IsOrphanMsi && m->IsMsi && m->MsiPackageMissing);
    EXPECT_TRUE(m->UninstallerMissing());
    EXPECT_EQ(m->Scope, ProgramScope::Machine64);
    EXPECT_TRUE(ProgramInventory::InstallDirs(*m).empty());
    EXPECT_EQ(m->Location, machine.Loc());

    const ProgramEntry* u = One(list, userCode);
    ASSERT_NE(u, nullptr);
    EXPECT_EQ(u->Scope, ProgramScope::User);
    EXPECT_EQ(u->UserSid, sid);

    const ProgramEntry* b = One(list, bothCode);
    ASSERT_NE(b, nullptr) << L"a product with a record and a registration is listed once";
    EXPECT_EQ(b->DisplayName, L"Record Name");
    EXPECT_EQ(b->Publisher, L"Record Publisher");
    EXPECT_EQ(b->UninstallString, L"msiexec.exe /X" + bothCode);
    EXPECT_TRUE(b->MsiPackageMissing);

    const ProgramEntry* k = One(list, knownCode);
    ASSERT_NE(k, nullptr) << L"a registration of a code the uninstall entries hold adds no second entry";
    EXPECT_FALSE(k->IsOrphanMsi);
    EXPECT_EQ(k->DisplayName, L"Known Product");

    for (const auto& e : list) {
        EXPECT_NE(e->Location, badName.Loc()) << L"a key name that is no packed code";
        EXPECT_NE(e->Location, blank.Loc()) << L"a blank product name";
    }
}

TEST(InventoryRegisteredProducts, RecordCompletesAnEntryNamedByItsCode) {
    const std::wstring code = L"{0A0B0C0D-1234-4321-ABCD-00000000BB01}";
    const std::wstring packed = ProductCode::Pack(code).value();
    const Fixture::TempFolder folder;
    const std::wstring package = folder.Write(L"cached.msi");
    const Fixture::TempKey record(RegLoc(RegHive::LocalMachine,
                                      L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" +
                                          packed));
    record.SetString(L"InstallProperties", L"DisplayName", L"Plain Entry");
    record.SetString(L"InstallProperties", L"LocalPackage", package);
    const Registration entry(Machine32Root(), code);
    entry.Text(L"DisplayName", L"Plain Entry").Text(L"UninstallString", L"C:\\Plain\\u.exe");
    const auto list = ProgramInventory::Load(false, false);
    const ProgramEntry* e = One(list, code);
    ASSERT_NE(e, nullptr);
    EXPECT_TRUE(e->IsMsi);
    EXPECT_EQ(e->ProductCode, code);
    EXPECT_EQ(e->LocalPackage, package);
    EXPECT_FALSE(e->MsiPackageMissing);
    EXPECT_FALSE(e->UninstallerMissing());
}

}  // namespace
}  // namespace Vantorel::Core
