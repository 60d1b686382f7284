// Neighbour programs that stay installed beside the removed one and share something with it: a
// vendor or family name, a folder, a user, a folder spelt two ways. Whatever of theirs lies in
// reach of the scan is never preselected, and none of it is claimed by name.
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTestSupport.h"
#include "support/UserHive.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

// The folders and keys named after the removed program, each holding the data of a program that
// stays; and, in each row, how that program is related to the removed one.
TEST(LeftoverScanNeighbours, NamedFoldersAndKeysHoldingAStayingProgramsDataAreNeverTicked) {
    const std::wstring name = UniqueWord(L"Fab");
    const std::wstring other = UniqueWord(L"Neigh");
    const struct {
        const char* row;
        std::wstring stayingName, publisher;
        std::wstring installFolder;  // under Program Files
        std::wstring dataInside;     // below the folder or key named after the removed program
    } rows[] = {
        // Its maker is the removed program's name: the named folder is that maker's folder.
        {"family with the program's name as maker", name + L" Sync", name + L" Corp.", name + L" Sync", L"Sync"},
        // No maker given; its name is the removed program's name and the subfolder's.
        {"family named after the program", name + L" Sync 2.0", L"", other, L"Sync"},
        {"maker of the program's own folder", other, L"", name + L"\\" + other, L"Data"},
        {"program named like a subfolder", other, L"", other, other},
        {"program named like a folder two levels down", other, L"", other, L"Profiles\\" + other},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const PlantedFolder install(ProgramFilesFolder(row.installFolder));
        const PlantedFolder machineData(ProgramDataFolder(name));
        const PlantedFolder userData(ProfileFolder(L"AppData\\Roaming\\" + name));
        const Fixture::TempKey machineKey(Machine(L"SOFTWARE\\" + name));
        const Fixture::TempKey userKey(UserKey(L"Software\\" + name));
        for (const PlantedFolder* folder : {&machineData, &userData}) {
            folder->Write(L"settings.ini");
            folder->Write(row.dataInside + L"\\state.dat");
        }
        for (const Fixture::TempKey* key : {&machineKey, &userKey}) {
            key->SetString({}, L"Language", L"en");
            key->SetString(row.dataInside, L"Account", L"someone");
        }
        const StayingProgram staying(row.stayingName, install.Path(), row.publisher);
        const ScanTarget target = Target(name, {}, name);

        // Alone, the removed program's named folders and keys are its own.
        const auto alone = Scan(ScanMode::Moderate, {target});
        ASSERT_EQ(Verdict(FindFolder(alone, machineData.Path())), L"ticked") << Listed(alone);

        const auto found = Scan(ScanMode::Moderate, {target}, {staying.Entry});
        EXPECT_NE(Verdict(FindFolder(found, machineData.Path())), L"ticked") << Listed(found);
        EXPECT_NE(Verdict(FindFolder(found, userData.Path())), L"ticked") << Listed(found);
        EXPECT_NE(Verdict(FindKey(found, machineKey.Loc())), L"ticked") << Listed(found);
        EXPECT_NE(Verdict(FindKey(found, userKey.Loc())), L"ticked") << Listed(found);
        for (const PlantedFolder* folder : {&machineData, &userData})
            EXPECT_TRUE(NothingUnder(found, *folder / row.dataInside)) << Listed(found);
        for (const Fixture::TempKey* key : {&machineKey, &userKey})
            EXPECT_TRUE(NothingUnder(found, key->Loc().Child(row.dataInside))) << Listed(found);
    }
}

// Under a maker's folder that a staying program shares, the removed program's own subfolder and
// subkey are still found and ticked; the maker's folder and key are not taken whole.
TEST(LeftoverScanNeighbours, AFolderNamedLikeAStayingProgramsMakerIsSearchedAsAMakersFolder) {
    const std::wstring name = UniqueWord(L"Maker");
    const PlantedFolder install(ProgramFilesFolder(name + L" Cloud"));
    const StayingProgram sister(name + L" Cloud", install.Path(), name + L" Inc.");
    const PlantedFolder data(ProgramDataFolder(name));
    data.Write(L"shared.ini");
    data.MakeFolder(name);
    const Fixture::TempKey key(Machine(L"SOFTWARE\\" + name));
    key.SetString({}, L"Shared", L"1");
    key.Create(name);

    const auto found = Scan(ScanMode::Safe, {Target(name, {}, name)}, {sister.Entry});
    EXPECT_EQ(Verdict(FindFolder(found, data.Path())), L"not listed") << Listed(found);
    EXPECT_EQ(Verdict(FindFolder(found, data / name)), L"ticked") << Listed(found);
    EXPECT_EQ(Verdict(FindKey(found, key.Loc())), L"not listed") << Listed(found);
    EXPECT_EQ(Verdict(FindKey(found, key.Loc().Child(name))), L"ticked") << Listed(found);
}

// An install folder that holds another program's folder is skipped, and its name is no name of
// the removed program: the folders and keys named like it belong to whoever stays in it.
TEST(LeftoverScanNeighbours, ASharedInstallFolderGivesNoName) {
    const std::wstring suite = UniqueWord(L"Suite");
    const PlantedFolder shared(ProgramFilesFolder(suite));
    const std::wstring plugin = shared.MakeFolder(L"Extensions\\" + UniqueWord(L"Plug"));
    const StayingProgram staying(UniqueWord(L"Addon"), plugin);
    const PlantedFolder data(ProgramDataFolder(suite));
    data.Write(L"suite.ini");
    const Fixture::TempKey key(Machine(L"SOFTWARE\\" + suite));
    key.SetString({}, L"Edition", L"Home");

    for (const ScanMode mode : {ScanMode::Safe, ScanMode::Moderate, ScanMode::Advanced}) {
        const auto found = Scan(mode, {Target(UniqueWord(L"Tool"), {shared.Path()})}, {staying.Entry});
        EXPECT_TRUE(NothingUnder(found, shared.Path())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, data.Path())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, key.Loc())) << Listed(found);
    }
}

// An install folder registered in its short (8.3) spelling is the same folder as its long one.
TEST(LeftoverScanNeighbours, ShortAndLongSpellingsOfOneFolderAreOneFolder) {
    const PlantedFolder vendor(ProgramFilesFolder(UniqueWord(L"Vendor") + L" Long Name"));
    const std::wstring plugins = vendor.MakeFolder(L"Plugins Folder");
    vendor.Write(L"app.exe", "MZ");
    wchar_t buffer[MAX_PATH];
    const DWORD length = ::GetShortPathNameW(vendor.Path().c_str(), buffer, MAX_PATH);
    ASSERT_GT(length, 0u);
    const std::wstring shortVendor(buffer, length);
    // Wine makes up a short name for every long one, as Windows does on a volume with short names.
    ASSERT_FALSE(Text::IEquals(shortVendor, vendor.Path()));
    const RegLoc run = Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");

    // The removed program registered the short spelling; a staying one lives in the long one.
    {
        const StayingProgram staying(UniqueWord(L"Plugin"), plugins);
        const auto found = Scan(ScanMode::Moderate, {Target(UniqueWord(L"Host"), {shortVendor})}, {staying.Entry});
        EXPECT_TRUE(NothingUnder(found, vendor.Path())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, shortVendor)) << Listed(found);
    }
    // And the other way round: the staying program registered the short spelling.
    {
        const StayingProgram staying(UniqueWord(L"Plugin"), shortVendor + L"\\Plugins Folder");
        const auto found = Scan(ScanMode::Moderate, {Target(UniqueWord(L"Host"), {vendor.Path()})}, {staying.Entry});
        EXPECT_TRUE(NothingUnder(found, vendor.Path())) << Listed(found);
    }
    // A value naming the program's file in the other spelling still points into the program.
    const PlantedValue longValue(run, UniqueWord(L"Long"), L"\"" + (vendor / L"app.exe") + L"\" /tray");
    const PlantedValue shortValue(run, UniqueWord(L"Short"), shortVendor + L"\\app.exe");
    for (const std::wstring& registered : {shortVendor, vendor.Path()}) {
        const auto found = Scan(ScanMode::Moderate, {Target(UniqueWord(L"Host"), {registered})});
        EXPECT_TRUE(FindValue(found, run, longValue.Name())) << Listed(found);
        EXPECT_TRUE(FindValue(found, run, shortValue.Name())) << Listed(found);
        ASSERT_TRUE(FindFolder(found, vendor.Path())) << Listed(found);
        EXPECT_EQ(FindFolder(found, vendor.Path())->Reason, LeftoverReason::InstallFolder);
    }
}

// One per-user Windows Installer program, installed by the running user and by a second user who
// is signed in (their hive loaded, their profile listed). Removing the running user's copy
// finds that copy's traces and leaves every trace of the second user's copy alone.
TEST(LeftoverScanNeighbours, AnotherUsersInstallationOfTheSameProgramStays) {
    const std::wstring name = UniqueWord(L"Twin");
    const auto code = NewProductCode();
    const std::wstring secondSid = L"S-1-5-21-4444-5555-6666-" + std::to_wstring(::GetCurrentProcessId());
    const std::wstring uninstall = L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code.Code;
    const std::wstring products = L"Software\\Microsoft\\Installer\\Products\\" + code.Packed;
    const std::wstring userData = L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\";
    auto registerIn = [&](const RegLoc& hive) {
        Fixture::SetRegistryString(hive.Child(uninstall), L"DisplayName", name);
        Fixture::SetRegistryString(hive.Child(uninstall), L"UninstallString", L"MsiExec.exe /X" + code.Code);
        Fixture::SetRegistryValue(hive.Child(uninstall), L"WindowsInstaller", REG_DWORD, "\1\0\0\0", 4);
        Fixture::SetRegistryString(hive.Child(products), L"ProductName", name);
        Fixture::SetRegistryString(hive.Child(L"Software\\" + name), L"Window", L"0,0,800,600");
    };

    // The running user's copy.
    const Fixture::TempKey ownEntry(UserKey(uninstall)), ownProducts(UserKey(products)), ownSettings(UserKey(L"Software\\" + name));
    registerIn(RegLoc(RegHive::Users, CurrentSid()));
    const PlantedFolder ownData(ProfileFolder(L"AppData\\Roaming\\" + name));
    ownData.Write(L"history.dat");
    const Fixture::TempKey ownRecord(Machine(userData + CurrentSid() + L"\\Products\\" + code.Packed));
    Fixture::SetRegistryString(ownRecord.Loc().Child(L"InstallProperties"), L"DisplayName", name);

    // The second user's copy: their hive, their Installer record and their profile.
    const Fixture::TempKey source;
    registerIn(source.Loc());
    const Fixture::TempFolder hiveFiles;
    const Fixture::LoadedUserHive hive(source.Loc(), secondSid, hiveFiles.Path());
    const Fixture::TempKey secondRecords(Machine(userData + secondSid));
    Fixture::SetRegistryString(secondRecords.Loc().Child(L"Products\\" + code.Packed + L"\\InstallProperties"),
                               L"DisplayName", name);
    const Fixture::TempFolder secondProfile;
    const std::wstring secondData = secondProfile.MakeFolder(L"AppData\\Roaming\\" + name);
    secondProfile.Write(L"AppData\\Roaming\\" + name + L"\\history.dat");
    const Fixture::TempKey profileList(
        Machine(L"SOFTWARE\\Microsoft\\Windows NT\\CurrentVersion\\ProfileList\\" + secondSid));
    profileList.SetString({}, L"ProfileImagePath", secondProfile.Path());

    const ProgramList installed = ProgramInventory::Load(true, true);
    std::shared_ptr<ProgramEntry> own;
    for (const auto& entry : installed)
        if (entry->Location == ownEntry.Loc()) own = entry;
    ASSERT_TRUE(own) << "the running user's registration is listed";

    for (const ScanMode mode : {ScanMode::Safe, ScanMode::Advanced}) {
        const auto found = Scan(mode, {ScanTarget::FromEntry(own)}, installed);
        EXPECT_EQ(Verdict(FindKey(found, ownEntry.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownProducts.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownRecord.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindKey(found, ownSettings.Loc())), L"ticked") << Listed(found);
        EXPECT_EQ(Verdict(FindFolder(found, ownData.Path())), L"ticked") << Listed(found);
        EXPECT_TRUE(NothingUnder(found, hive.Root())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, secondRecords.Loc())) << Listed(found);
        EXPECT_TRUE(NothingUnder(found, secondProfile.Path())) << Listed(found);
    }
}

}  // namespace
}  // namespace Vantorel::Core
