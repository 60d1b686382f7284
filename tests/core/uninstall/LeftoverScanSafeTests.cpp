// The areas every scan mode searches, on real folders and keys of the test prefix: the
// program's own traces are found, its neighbours' are left alone.
#include "core/base/AppLog.h"
#include "core/registry/Reg.h"
#include "core/support/Cancel.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTestSupport.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

TEST(LeftoverScanInstallFolders, InstallFolderAndItsVendorFolderThatHoldsNothingElse) {
    const PlantedFolder vendor(ProgramFilesFolder(UniqueWord(L"Vend")));
    const std::wstring product = UniqueWord(L"Prod");
    const std::wstring install = vendor.MakeFolder(product);
    vendor.Write(product + L"\\app.dat");
    const auto found = Scan(ScanMode::Safe, {Target(product, {install})});
    // The vendor folder takes the install folder inside it off the list.
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_EQ(found[0].Path, vendor.Path());
    EXPECT_EQ(found[0].Reason, LeftoverReason::VendorFolderEmpty);
    EXPECT_TRUE(found[0].Certain && found[0].Selected);
    EXPECT_EQ(found[0].Program, product);

    vendor.Write(L"other.txt");
    const auto withOther = Scan(ScanMode::Safe, {Target(product, {install + L"\\"})});
    ASSERT_EQ(withOther.size(), 1u) << Listed(withOther);
    EXPECT_EQ(withOther[0].Path, install);
    EXPECT_EQ(withOther[0].Reason, LeftoverReason::InstallFolder);
}

// An uninstaller that is still at work while the scan reads (one that removes its own folder
// as it ends): what it took away before the scan finished is no leftover.
TEST(LeftoverScanInstallFolders, WhatVanishedDuringTheScanIsNotListed) {
    const PlantedFolder vendor(ProgramFilesFolder(UniqueWord(L"Vend")));
    vendor.Write(L"other.txt");
    const std::wstring product = UniqueWord(L"Prod");
    const std::wstring install = vendor.MakeFolder(product);
    vendor.Write(product + L"\\app.dat");
    const Fixture::TempKey key(Machine(L"SOFTWARE\\" + UniqueWord(L"Kk")));
    const Fixture::TempKey kept(Machine(L"SOFTWARE\\" + UniqueWord(L"Kk")));
    key.SetString({}, L"Version", L"1.0");
    kept.SetString({}, L"Version", L"1.0");
    ScanTarget target = Target(product, {install});
    target.KnownKeys = {key.Loc(), kept.Loc()};
    LeftoverScanner scanner(ScanMode::Moderate, [&](const std::wstring& text) {
        if (!text.ends_with(L" \u2022 folders")) return;
        Fixture::RemoveTree(install);
        (void)Reg::DeleteTree(key.Loc());
    });
    const auto found = scanner.Scan({target});
    EXPECT_FALSE(FindFolder(found, install)) << Listed(found);
    EXPECT_TRUE(NothingUnder(found, install)) << Listed(found);
    EXPECT_FALSE(FindKey(found, key.Loc())) << Listed(found);
    EXPECT_TRUE(FindKey(found, kept.Loc())) << Listed(found);
}

TEST(LeftoverScanInstallFolders, FolderSharedWithAnotherProgramIsSkippedAndLogged) {
    const PlantedFolder suite(ProgramFilesFolder(UniqueWord(L"Suite")));
    const std::wstring plugin = suite.MakeFolder(L"Plugin");
    const StayingProgram other(UniqueWord(L"Plug"), plugin);
    std::vector<std::wstring> log;
    const auto subscription = AppLog::Line().Subscribe([&](const std::wstring& line) { log.push_back(line.substr(21)); });

    const auto found = Scan(ScanMode::Moderate, {Target(std::wstring(LeftoverMatch::Leaf(suite.Path())), {suite.Path()})}, {other.Entry});
    EXPECT_TRUE(NothingUnder(found, suite.Path())) << Listed(found);
    EXPECT_NE(std::find(log.begin(), log.end(), L"Skip install folder shared with another program: " + suite.Path()),
              log.end());

    // The other way round: the target's folder lies inside another program's folder.
    const StayingProgram outer(UniqueWord(L"Outer"), suite.Path());
    const auto inner = Scan(ScanMode::Safe, {Target(UniqueWord(L"Inner"), {plugin})}, {outer.Entry});
    EXPECT_TRUE(NothingUnder(inner, suite.Path())) << Listed(inner);
}

TEST(LeftoverScanInstallFolders, ProtectedFoldersAreNeverRoots) {
    const auto found = Scan(ScanMode::Moderate, {Target(UniqueWord(L"Wide"), {PathUtil::ProgramFiles(), Profile()})});
    EXPECT_TRUE(found.empty()) << Listed(found);
}

TEST(LeftoverScanKnown, KnownKeysAndFoldersAreCertainUnlessAnotherProgramKeepsDataInThem) {
    const std::wstring word = UniqueWord(L"Known");
    const Fixture::TempKey key(Machine(L"SOFTWARE\\" + UniqueWord(L"Kk")));
    const PlantedFolder folder(ProgramDataFolder(word));
    ScanTarget target = Target(UniqueWord(L"Prog"));
    target.KnownKeys = {key.Loc(), Machine(L"SOFTWARE\\Microsoft"), Machine(L"SOFTWARE\\" + UniqueWord(L"Missing"))};
    target.KnownFolders = {L"%ProgramData%\\" + word, L"%ProgramData%", ProgramDataFolder(UniqueWord(L"Missing"))};

    const auto found = Scan(ScanMode::Safe, {target});
    ASSERT_EQ(found.size(), 2u) << Listed(found);
    ASSERT_TRUE(FindKey(found, key.Loc()));
    EXPECT_TRUE(FindKey(found, key.Loc())->Certain);
    EXPECT_EQ(FindKey(found, key.Loc())->Reason, LeftoverReason::KnownLocation);
    ASSERT_TRUE(FindFolder(found, folder.Path()));
    EXPECT_TRUE(FindFolder(found, folder.Path())->Certain);

    // Another installed program keeps its settings and its data in there.
    const PlantedFolder elsewhere(ProgramFilesFolder(UniqueWord(L"Neigh")));
    const StayingProgram neighbour(std::wstring(LeftoverMatch::Leaf(elsewhere.Path())), elsewhere.Path());
    key.Create(L"Sub\\" + neighbour.Entry->DisplayName);
    folder.MakeFolder(neighbour.Entry->DisplayName);
    const auto shared = Scan(ScanMode::Safe, {target}, {neighbour.Entry});
    ASSERT_TRUE(FindKey(shared, key.Loc())) << Listed(shared);
    EXPECT_FALSE(FindKey(shared, key.Loc())->Selected);
    ASSERT_TRUE(FindFolder(shared, folder.Path()));
    EXPECT_FALSE(FindFolder(shared, folder.Path())->Selected);
}

TEST(LeftoverScanNamedFolders, NamedAndSimilarFoldersUnderEveryRoot) {
    const std::wstring word = UniqueWord(L"Named");
    const std::wstring name = word + L" 2.1";
    const PlantedFolder strong(ProgramDataFolder(name));
    const PlantedFolder similar(ProfileFolder(L"AppData\\Roaming\\" + word));
    const PlantedFolder local(ProfileFolder(L"AppData\\Local\\Programs\\" + word + L"21"));
    const PlantedFolder longer(ProfileFolder(L"AppData\\Local\\" + word + L"21Tools"));
    const PlantedFolder spaced(ProgramFilesFolder(word + L"21 Extra"));

    const auto moderate = Scan(ScanMode::Moderate, {Target(name)});
    ASSERT_TRUE(FindFolder(moderate, strong.Path())) << Listed(moderate);
    EXPECT_EQ(FindFolder(moderate, strong.Path())->Reason, LeftoverReason::FolderNamed);
    EXPECT_TRUE(FindFolder(moderate, strong.Path())->Selected);
    ASSERT_TRUE(FindFolder(moderate, similar.Path()));
    EXPECT_EQ(FindFolder(moderate, similar.Path())->Reason, LeftoverReason::FolderSimilar);
    EXPECT_FALSE(FindFolder(moderate, similar.Path())->Selected);
    EXPECT_TRUE(FindFolder(moderate, local.Path()));
    EXPECT_FALSE(FindFolder(moderate, longer.Path()));
    EXPECT_FALSE(FindFolder(moderate, spaced.Path()));
    EXPECT_EQ(moderate.size(), 3u) << Listed(moderate);

    // Advanced mode adds names that begin with a strong key, never preselected.
    const auto advanced = Scan(ScanMode::Advanced, {Target(name)});
    ASSERT_TRUE(FindFolder(advanced, longer.Path())) << Listed(advanced);
    EXPECT_FALSE(FindFolder(advanced, longer.Path())->Selected);
    ASSERT_TRUE(FindFolder(advanced, spaced.Path()));
    EXPECT_FALSE(FindFolder(advanced, spaced.Path())->Selected);
}

TEST(LeftoverScanNamedFolders, GenericNamesNeverMatch) {
    const PlantedFolder update(ProgramDataFolder(L"Update"));
    const PlantedFolder tools(ProgramDataFolder(L"Tools 2"));
    const PlantedFolder two(ProgramDataFolder(L"Ab"));
    for (const wchar_t* name : {L"Update", L"Tools 2.0", L"Ab", L"Common"}) {
        const auto found = Scan(ScanMode::Advanced, {Target(name)});
        EXPECT_TRUE(found.empty()) << Text::ToUtf8(name) << "\n" << Listed(found);
    }
}

TEST(LeftoverScanNamedFolders, VendorFolderIsClaimedWholeOnlyWhenNothingElseIsInside) {
    const std::wstring vendor = UniqueWord(L"Vendor");
    const std::wstring product = UniqueWord(L"Product");
    const ScanTarget target = Target(product + L" 3.0", {}, vendor + L" Software Inc.");

    const PlantedFolder only(ProfileFolder(L"AppData\\Local\\" + vendor));
    only.MakeFolder(product + L"30");
    const PlantedFolder withFile(ProfileFolder(L"AppData\\Roaming\\" + vendor));
    withFile.MakeFolder(product + L"30");
    withFile.Write(L"license.txt");
    const PlantedFolder withSimilar(ProgramDataFolder(vendor));
    withSimilar.MakeFolder(product + L"30");
    withSimilar.MakeFolder(product);

    const auto found = Scan(ScanMode::Safe, {target});
    ASSERT_TRUE(FindFolder(found, only.Path())) << Listed(found);
    EXPECT_EQ(FindFolder(found, only.Path())->Reason, LeftoverReason::VendorFolderOnly);
    EXPECT_TRUE(FindFolder(found, only.Path())->Certain);
    EXPECT_FALSE(FindFolder(found, only / (product + L"30")));
    EXPECT_FALSE(FindFolder(found, withFile.Path()));
    ASSERT_TRUE(FindFolder(found, withFile / (product + L"30")));
    EXPECT_TRUE(FindFolder(found, withFile / (product + L"30"))->Certain);
    ASSERT_TRUE(FindFolder(found, withSimilar.Path()));
    EXPECT_FALSE(FindFolder(found, withSimilar.Path())->Certain);

    // Another installed product of the vendor: only the target's own folders are listed.
    const PlantedFolder elsewhere(ProgramFilesFolder(UniqueWord(L"Sister")));
    const StayingProgram sister(std::wstring(LeftoverMatch::Leaf(elsewhere.Path())), elsewhere.Path(), vendor + L" Inc.");
    const auto family = Scan(ScanMode::Safe, {target}, {sister.Entry});
    EXPECT_FALSE(FindFolder(family, only.Path())) << Listed(family);
    EXPECT_TRUE(FindFolder(family, only / (product + L"30")));
}

TEST(LeftoverScanNamedFolders, VendorFolderHoldingAnotherProgramsFolderIsNotClaimed) {
    const std::wstring vendor = UniqueWord(L"Maker");
    const std::wstring product = UniqueWord(L"Gizmo");
    const PlantedFolder maker(ProfileFolder(L"AppData\\LocalLow\\" + vendor));
    maker.MakeFolder(product);
    const std::wstring otherFolder = maker.MakeFolder(product + L"x");
    const StayingProgram other(UniqueWord(L"Widget"), otherFolder);
    const auto found = Scan(ScanMode::Advanced, {Target(product, {}, vendor)}, {other.Entry});
    EXPECT_FALSE(FindFolder(found, maker.Path())) << Listed(found);
    EXPECT_TRUE(FindFolder(found, maker / product));
    EXPECT_TRUE(NothingUnder(found, otherFolder));
}

TEST(LeftoverScanUserData, DocumentsOnlyInAdvancedModeAndNeverPreselected) {
    const std::wstring name = UniqueWord(L"Doc");
    const PlantedFolder documents(ProfileFolder(L"Documents\\" + name));
    EXPECT_TRUE(Scan(ScanMode::Moderate, {Target(name)}).empty());
    const auto found = Scan(ScanMode::Advanced, {Target(name)});
    ASSERT_TRUE(FindFolder(found, documents.Path())) << Listed(found);
    EXPECT_EQ(FindFolder(found, documents.Path())->Reason, LeftoverReason::FolderNamed);
    EXPECT_FALSE(FindFolder(found, documents.Path())->Certain);
    EXPECT_FALSE(FindFolder(found, documents.Path())->Selected);

    // A known folder in the user's own files is never certain either.
    ScanTarget known = Target(UniqueWord(L"Other"));
    known.KnownFolders = {documents.Path()};
    const auto knownFound = Scan(ScanMode::Safe, {known});
    ASSERT_TRUE(FindFolder(knownFound, documents.Path())) << Listed(knownFound);
    EXPECT_FALSE(FindFolder(knownFound, documents.Path())->Selected);
}

TEST(LeftoverScanNamedKeys, KeysNamedAfterTheProgramInEverySoftwareRoot) {
    const std::wstring word = UniqueWord(L"Keyed");
    const std::wstring name = word + L" 4.2";
    const Fixture::TempKey machine(Machine(L"SOFTWARE\\" + name));
    const Fixture::TempKey wow(Machine(L"SOFTWARE\\WOW6432Node\\" + word + L"42"));
    const Fixture::TempKey user(UserKey(L"Software\\" + word));
    const Fixture::TempKey neighbour(Machine(L"SOFTWARE\\" + word + L"42 Pro"));

    const auto found = Scan(ScanMode::Safe, {Target(name)});
    ASSERT_TRUE(FindKey(found, machine.Loc())) << Listed(found);
    EXPECT_EQ(FindKey(found, machine.Loc())->Reason, LeftoverReason::KeyNamed);
    EXPECT_TRUE(FindKey(found, machine.Loc())->Selected);
    EXPECT_TRUE(FindKey(found, wow.Loc()));
    ASSERT_TRUE(FindKey(found, user.Loc()));
    EXPECT_EQ(FindKey(found, user.Loc())->Reason, LeftoverReason::KeySimilar);
    EXPECT_FALSE(FindKey(found, user.Loc())->Selected);
    EXPECT_FALSE(FindKey(found, neighbour.Loc()));
    EXPECT_EQ(found.size(), 3u) << Listed(found);
}

TEST(LeftoverScanNamedKeys, ProtectedNamesAreNeverMatched) {
    for (const wchar_t* name : {L"Partner", L"ODBC", L"Wow6432Node", L"Classes", L"RegisteredApplications"})
        EXPECT_TRUE(LeftoverScanner::ProtectedRegistryNames().contains(name)) << Text::ToUtf8(name);
    const Fixture::TempKey partner(UserKey(L"Software\\Partner"));
    const auto found = Scan(ScanMode::Advanced, {Target(L"Partner")});
    EXPECT_TRUE(NothingUnder(found, partner.Loc())) << Listed(found);
}

TEST(LeftoverScanNamedKeys, VendorKeyIsClaimedWholeOnlyWhenNothingElseIsInside) {
    const std::wstring vendor = UniqueWord(L"Firm");
    const std::wstring product = UniqueWord(L"Item");
    const Fixture::TempKey only(Machine(L"SOFTWARE\\" + vendor));
    only.Create(product);
    const Fixture::TempKey withValue(UserKey(L"Software\\" + vendor));
    withValue.Create(product);
    withValue.SetString({}, L"Licence", L"x");
    const ScanTarget target = Target(product, {}, vendor);

    const auto found = Scan(ScanMode::Safe, {target});
    ASSERT_TRUE(FindKey(found, only.Loc())) << Listed(found);
    EXPECT_EQ(FindKey(found, only.Loc())->Reason, LeftoverReason::VendorKeyOnly);
    EXPECT_TRUE(FindKey(found, only.Loc())->Certain);
    EXPECT_FALSE(FindKey(found, withValue.Loc()));
    EXPECT_TRUE(FindKey(found, withValue.Loc().Child(product)));

    // A vendor key that cannot be read counts as holding other programs' data.
    Fixture::ShutKey(only.Loc());
    const auto shut = Scan(ScanMode::Safe, {target});
    OpenAgain(only.Loc());
    EXPECT_TRUE(NothingUnder(shut, only.Loc())) << Listed(shut);
}

TEST(LeftoverScanMsi, EveryRecordOfTheProductAndNoneOfItsNeighbours) {
    const auto code = NewProductCode();
    const auto neighbour = NewProductCode();
    const std::wstring sid = CurrentSid();
    const Fixture::TempKey uninstall(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code.Code));
    const Fixture::TempKey products(Machine(L"SOFTWARE\\Classes\\Installer\\Products\\" + code.Packed));
    const Fixture::TempKey features(Machine(L"SOFTWARE\\Classes\\Installer\\Features\\" + code.Packed));
    const Fixture::TempKey userData(
        Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\UserData\\S-1-5-18\\Products\\" + code.Packed));
    const Fixture::TempKey userProducts(UserKey(L"Software\\Microsoft\\Installer\\Products\\" + code.Packed));
    const Fixture::TempKey upgrade(Machine(L"SOFTWARE\\Classes\\Installer\\UpgradeCodes\\" + NewProductCode().Packed));
    upgrade.SetString({}, code.Packed, L"");
    upgrade.SetString({}, neighbour.Packed, L"");
    const Fixture::TempKey neighbourProducts(Machine(L"SOFTWARE\\Classes\\Installer\\Products\\" + neighbour.Packed));

    ScanTarget target = Target(UniqueWord(L"Msi"));
    target.ProductCode = code.Packed;  // any form the parser takes
    const auto found = Scan(ScanMode::Safe, {target});
    auto reason = [&](const Leftover* item) { return item ? item->Reason + (item->Selected ? L"" : L" (not ticked)") : L"missing"; };
    EXPECT_EQ(reason(FindKey(found, uninstall.Loc())), LeftoverReason::UninstallEntry) << Listed(found);
    EXPECT_EQ(reason(FindKey(found, products.Loc())), LeftoverReason::InstallerRegistration);
    EXPECT_EQ(reason(FindKey(found, features.Loc())), LeftoverReason::InstallerRegistration);
    EXPECT_EQ(reason(FindKey(found, userData.Loc())), LeftoverReason::InstallerRegistration);
    EXPECT_EQ(reason(FindKey(found, userProducts.Loc())), LeftoverReason::InstallerRegistrationUser);
    EXPECT_EQ(reason(FindValue(found, upgrade.Loc(), code.Packed)), LeftoverReason::InstallerUpgradeCode);
    EXPECT_FALSE(FindValue(found, upgrade.Loc(), neighbour.Packed));
    EXPECT_FALSE(FindKey(found, upgrade.Loc()));
    EXPECT_FALSE(FindKey(found, neighbourProducts.Loc()));
    EXPECT_EQ(found.size(), 6u) << Listed(found);
}

TEST(LeftoverScanMsi, TheSameProductInstalledForAUserStaysWhenTheMachineCopyGoes) {
    const auto code = NewProductCode();
    const Fixture::TempKey machineEntry(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code.Code));
    const Fixture::TempKey machineProducts(Machine(L"SOFTWARE\\Classes\\Installer\\Products\\" + code.Packed));
    const Fixture::TempKey userProducts(UserKey(L"Software\\Microsoft\\Installer\\Products\\" + code.Packed));
    const Fixture::TempKey userEntry(UserKey(L"Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + code.Code));

    auto machine = std::make_shared<ProgramEntry>();
    machine->DisplayName = UniqueWord(L"Twin");
    machine->KeyName = code.Code;
    machine->IsMsi = true;
    machine->ProductCode = code.Code;
    machine->Location = machineEntry.Loc();
    auto user = std::make_shared<ProgramEntry>(*machine);
    user->Scope = ProgramScope::User;
    user->UserSid = CurrentSid();
    user->Location = userEntry.Loc();
    // The machine copy's own records, listed apart as an orphan row, are no other program.
    auto orphan = std::make_shared<ProgramEntry>(*machine);
    orphan->IsOrphanMsi = true;
    orphan->Location = machineProducts.Loc();

    const auto found = Scan(ScanMode::Safe, {ScanTarget::FromEntry(machine)}, {machine, user, orphan});
    EXPECT_TRUE(FindKey(found, machineEntry.Loc())) << Listed(found);
    EXPECT_TRUE(FindKey(found, machineProducts.Loc()));
    EXPECT_FALSE(FindKey(found, userProducts.Loc()));
    EXPECT_FALSE(FindKey(found, userEntry.Loc()));
}

TEST(LeftoverScan, UninstallEntryOfARegisteredAndOfAnOrphanRow) {
    const Fixture::TempKey key(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + UniqueWord(L"E")));
    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = UniqueWord(L"Entry");
    entry->Location = key.Loc();
    auto found = Scan(ScanMode::Safe, {ScanTarget::FromEntry(entry)}, {entry});
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_EQ(found[0].Reason, LeftoverReason::UninstallEntry);
    EXPECT_TRUE(found[0].Selected);
    entry->IsOrphanMsi = true;
    found = Scan(ScanMode::Safe, {ScanTarget::FromEntry(entry)}, {entry});
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_EQ(found[0].Reason, LeftoverReason::InstallerRegistration);
}

TEST(LeftoverScan, OneTraceOfTwoTargetsIsOneItemMadeCertainByTheSecond) {
    const std::wstring word = UniqueWord(L"Pair");
    const PlantedFolder folder(ProgramDataFolder(word));
    const auto found = Scan(ScanMode::Safe, {Target(word + L" 1.0"), Target(word)});
    ASSERT_EQ(found.size(), 1u) << Listed(found);
    EXPECT_EQ(found[0].Reason, LeftoverReason::FolderNamed);
    EXPECT_TRUE(found[0].Certain && found[0].Selected);
    EXPECT_EQ(found[0].Program, word + L" 1.0");
}

TEST(LeftoverScan, NoTargetsGiveNothingAndAStopEndsTheScan) {
    EXPECT_TRUE(Scan(ScanMode::Advanced, {}).empty());
    std::stop_source stop;
    stop.request_stop();
    LeftoverScanner scanner(ScanMode::Safe, {}, stop.get_token());
    EXPECT_THROW((void)scanner.Scan({Target(L"Anything")}), Cancelled);
}

TEST(LeftoverScan, ProgressNamesTheProgramAndEachArea) {
    std::vector<std::wstring> progress;
    LeftoverScanner scanner(ScanMode::Moderate, [&](const std::wstring& text) { progress.push_back(text); });
    const Fixture::TempFolder folder;
    (void)scanner.Scan({Target(L"Zyx", {folder.Path()})});
    EXPECT_EQ(progress, (std::vector<std::wstring>{L"Zyx", L"Zyx \u2022 folders", L"Zyx \u2022 registry",
                                                   L"Zyx \u2022 shortcuts", L"Zyx \u2022 services",
                                                   L"Zyx \u2022 scheduled tasks",
                                                   L"Zyx \u2022 startup / firewall / shared DLLs",
                                                   L"Zyx \u2022 COM classes / file types"}));
}

}  // namespace
}  // namespace Vantorel::Core
