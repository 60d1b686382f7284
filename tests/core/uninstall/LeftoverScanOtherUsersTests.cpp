// Programs that a user installed for themselves alone, and the other accounts of the machine:
// another user's profile and Installer records never belong to this user's installation,
// whether that user is signed in (hive loaded) or not.
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTestSupport.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

const std::wstring kUserData = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\";
const std::wstring kUninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\";

// Another account of this machine that is not signed in: the profile list names its profile,
// its hive is not loaded. The profile lies beside the running user's, as Windows places it.
class SignedOutUser {
public:
    explicit SignedOutUser(int number)
        : sid_(L"S-1-5-21-7777-8888-" + std::to_wstring(::GetCurrentProcessId()) + L"-" + std::to_wstring(1100 + number)),
          profile_(PathUtil::Combine(*ProgramInventory::SafeDirName(ScanTest::Profile()), UniqueWord(L"Other"))),
          listed_(Machine(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + sid_)) {
        listed_.SetString({}, L"ProfileImagePath", profile_.Path());
    }

    [[nodiscard]] const std::wstring& Sid() const { return sid_; }
    [[nodiscard]] const PlantedFolder& Profile() const { return profile_; }
    // Windows Installer's record of this user's own installation of a product.
    [[nodiscard]] RegLoc Record(const std::wstring& packed) const { return Machine(kUserData + sid_ + L"\\Products\\" + packed); }

private:
    std::wstring sid_;
    PlantedFolder profile_;
    Fixture::TempKey listed_;
};

// The folders a copy of the program keeps in a profile, spelt in the cases people find them in.
void PlantCopy(const PlantedFolder& profile, const std::wstring& name) {
    profile.Write(L"AppData\\Local\\Programs\\" + name + L"\\" + name + L".exe", "MZ");
    profile.Write(L"AppData\\Roaming\\" + Text::ToUpper(name) + L"\\settings.ini");
    profile.Write(L"AppData\\Local\\" + Text::ToLower(name) + L"\\cache.dat");
}

std::shared_ptr<ProgramEntry> EntryAt(const ProgramList& installed, const RegLoc& location) {
    for (const auto& entry : installed)
        if (entry->Location == location) return entry;
    return nullptr;
}

// The running user's own copy of a program installed for them alone, and the same program of
// another user who is not signed in: only the running user's copy is found.
TEST(LeftoverScanOtherUsers, AnotherUsersCopyOfAPerUserProgramIsNeverListed) {
    const std::wstring name = UniqueWord(L"Solo");
    const PlantedFolder install(ProfileFolder(L"AppData\\Local\\Programs\\" + name));
    install.Write(name + L".exe", "MZ");
    install.Write(L"uninstall.exe", "MZ");
    const Fixture::TempKey entryKey(UserKey(kUninstall + name));
    entryKey.SetString({}, L"DisplayName", name);
    entryKey.SetString({}, L"UninstallString", L"\"" + (install / L"uninstall.exe") + L"\" /user");
    entryKey.SetString({}, L"InstallLocation", install.Path());
    const PlantedFolder ownData(ProfileFolder(L"AppData\\Roaming\\" + name));
    ownData.Write(L"settings.ini");
    const Fixture::TempKey ownSettings(UserKey(L"Software\\" + name));
    ownSettings.SetString({}, L"Window", L"0,0,800,600");

    const SignedOutUser first(1), second(2);
    PlantCopy(first.Profile(), name);
    PlantCopy(second.Profile(), name);

    const ProgramList installed = ProgramInventory::Load(true, true);
    const auto own = EntryAt(installed, entryKey.Loc());
    ASSERT_TRUE(own) << "the running user's registration is listed";
    ASSERT_EQ(own->Scope, ProgramScope::User);
    for (const ScanMode mode : {ScanMode::Safe, ScanMode::Moderate, ScanMode::Advanced}) {
        const auto found = Scan(mode, {ScanTarget::FromEntry(own)}, installed);
        EXPECT_EQ(Verdict(FindKey(found, entryKey.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownSettings.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindFolder(found, install.Path())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindFolder(found, ownData.Path())), L"ticked") << Listed(found);
        EXPECT_TRUE(NothingUnder(found, first.Profile().Path())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, second.Profile().Path())) << Listed(found);
    }
}

// A per-user Windows Installer product of the running user. Two other users, not signed in,
// installed it too: one has a full record (the inventory lists it), the other a record without
// its properties (the inventory cannot). Neither record is the running user's.
TEST(LeftoverScanOtherUsers, AnotherUsersInstallerRecordsAreNeverAUsersInstallations) {
    const std::wstring name = UniqueWord(L"Twin");
    const auto code = NewProductCode();
    const Fixture::TempKey entryKey(UserKey(kUninstall + code.Code));
    entryKey.SetString({}, L"DisplayName", name);
    entryKey.SetString({}, L"UninstallString", L"MsiExec.exe /X" + code.Code);
    entryKey.SetDword({}, L"WindowsInstaller", 1);
    const Fixture::TempKey ownProducts(UserKey(L"Software\\Microsoft\\Installer\\Products\\" + code.Packed));
    ownProducts.SetString({}, L"ProductName", name);
    const Fixture::TempKey ownRecord(Machine(kUserData + CurrentSid() + L"\\Products\\" + code.Packed));
    ownRecord.SetString(L"InstallProperties", L"DisplayName", name);
    const PlantedFolder ownData(ProfileFolder(L"AppData\\Roaming\\" + name));
    ownData.Write(L"settings.ini");

    const SignedOutUser full(3), bare(4);
    const Fixture::TempKey fullRecord(full.Record(code.Packed)), bareRecord(bare.Record(code.Packed));
    fullRecord.SetString(L"InstallProperties", L"DisplayName", name);
    bareRecord.SetString(L"Features", L"Main", L"");
    PlantCopy(full.Profile(), name);
    PlantCopy(bare.Profile(), name);

    const ProgramList installed = ProgramInventory::Load(true, true);
    const auto own = EntryAt(installed, entryKey.Loc());
    ASSERT_TRUE(own) << "the running user's registration is listed";
    ASSERT_TRUE(own->IsMsi);
    for (const ScanMode mode : {ScanMode::Safe, ScanMode::Advanced}) {
        const auto found = Scan(mode, {ScanTarget::FromEntry(own)}, installed);
        EXPECT_EQ(Verdict(FindKey(found, entryKey.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownProducts.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownRecord.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindFolder(found, ownData.Path())), L"ticked") << Listed(found);
        for (const SignedOutUser* user : {&full, &bare}) {
            EXPECT_TRUE(NothingUnder(found, user->Record(code.Packed))) << Listed(found);
            EXPECT_TRUE(NothingUnder(found, user->Profile().Path())) << Listed(found);
        }
    }
}

// A product installed for the whole machine, and a user's own record of the same product:
// that record is the user's installation, so it is listed for the machine copy but never ticked.
TEST(LeftoverScanOtherUsers, AUsersRecordOfAMachineProgramIsListedNeverTicked) {
    const std::wstring name = UniqueWord(L"Wide");
    const auto code = NewProductCode();
    const Fixture::TempKey entryKey(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code.Code));
    entryKey.SetString({}, L"DisplayName", name);
    entryKey.SetString({}, L"UninstallString", L"MsiExec.exe /X" + code.Code);
    entryKey.SetDword({}, L"WindowsInstaller", 1);
    const Fixture::TempKey machineProducts(Machine(L"SOFTWARE\\Classes\\Installer\\Products\\" + code.Packed));
    machineProducts.SetString({}, L"ProductName", name);
    const Fixture::TempKey machineRecord(Machine(kUserData + L"S-1-5-18\\Products\\" + code.Packed));
    machineRecord.SetString(L"InstallProperties", L"DisplayName", name);
    const SignedOutUser user(5);
    const Fixture::TempKey userRecord(user.Record(code.Packed));
    userRecord.SetString(L"Features", L"Main", L"");

    const ProgramList installed = ProgramInventory::Load(true, true);
    const auto machine = EntryAt(installed, entryKey.Loc());
    ASSERT_TRUE(machine) << "the machine's registration is listed";
    const auto found = Scan(ScanMode::Safe, {ScanTarget::FromEntry(machine)}, installed);
    EXPECT_EQ(Verdict(FindKey(found, entryKey.Loc())), L"ticked") << Listed(found);
    EXPECT_EQ(Verdict(FindKey(found, machineProducts.Loc())), L"ticked") << Listed(found);
    EXPECT_EQ(Verdict(FindKey(found, machineRecord.Loc())), L"ticked") << Listed(found);
    EXPECT_EQ(Verdict(FindKey(found, userRecord.Loc())), L"listed") << Listed(found);
}

}  // namespace
}  // namespace Vantorel::Core
