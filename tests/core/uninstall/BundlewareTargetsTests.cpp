// Scan targets for bundled software, and the family rule: a vendor's shared traces go only
// when no program of the family stays installed.
#include "InventoryTestSupport.h"

#include "core/registry/Reg.h"
#include "core/uninstall/Bundleware.h"
#include "core/uninstall/ScanTarget.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;

const BundleSignature& Row(std::wstring_view id) {
    const auto& table = Bundleware::Signatures();
    return *std::ranges::find_if(table, [&](const BundleSignature& s) { return s.Id == id; });
}

std::shared_ptr<ProgramEntry> Listed(const ProgramList& list, std::wstring_view keyName) {
    for (const auto& entry : list)
        if (Text::IEquals(entry->KeyName, keyName)) return entry;
    return nullptr;
}

ProgramList Without(const ProgramList& list, std::initializer_list<std::shared_ptr<ProgramEntry>> removed) {
    ProgramList rest;
    for (const auto& entry : list)
        if (std::ranges::find(removed, entry) == removed.end()) rest.push_back(entry);
    return rest;
}

// Whether the target carries the whole family, or nothing of it.
void ExpectFamilyApplied(const ScanTarget& target, const BundleSignature& signature) {
    EXPECT_EQ(target.PathMarkers, signature.PathMarkers);
    EXPECT_EQ(target.KnownFolders, signature.Folders);
    EXPECT_EQ(target.KnownKeys.size(), signature.RegistryKeys.size());
    EXPECT_EQ(target.KnownServices, signature.Services);
    EXPECT_EQ(target.ExtraNames, signature.Names);
    EXPECT_EQ(target.RemoveDriverFiles, signature.Category == BundleCategory::Antivirus);
}

void ExpectOwnTracesOnly(const ScanTarget& target) {
    EXPECT_TRUE(target.PathMarkers.empty());
    EXPECT_TRUE(target.KnownFolders.empty());
    EXPECT_TRUE(target.KnownKeys.empty());
    EXPECT_TRUE(target.KnownServices.empty());
    EXPECT_TRUE(target.ExtraNames.empty());
    EXPECT_FALSE(target.RemoveDriverFiles);
}

TEST(BundlewareApply, AddsTheFamilysTracesAndSetsDriverDeletionByCategory) {
    ScanTarget target;
    target.PathMarkers = {L"\\Own\\"};
    EXPECT_TRUE(Row(L"avast").ApplyTo(target));
    EXPECT_EQ(target.PathMarkers, (std::vector<std::wstring>{L"\\Own\\", L"\\Avast Software\\", L"\\AVAST Software\\"}));
    EXPECT_EQ(target.KnownFolders, Row(L"avast").Folders);
    ASSERT_EQ(target.KnownKeys.size(), 4u);
    EXPECT_EQ(target.KnownKeys[0], RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Avast Software"));
    // HKCU is the running account's hive.
    EXPECT_EQ(target.KnownKeys[2], RegLoc(RegHive::Users, *Reg::CurrentSid() + L"\\Software\\Avast Software"));
    EXPECT_EQ(target.ExtraNames, (std::vector<std::wstring>{L"Avast Software", L"AvastBrowser"}));
    EXPECT_TRUE(target.RemoveDriverFiles);

    // A browser never lets driver files go, whatever the target said before.
    EXPECT_FALSE(Row(L"wave").ApplyTo(target));
    EXPECT_FALSE(target.RemoveDriverFiles);
    EXPECT_EQ(target.KnownKeys.size(), 6u);

    ScanTarget services;
    EXPECT_TRUE(Row(L"segurazo").ApplyTo(services));
    EXPECT_EQ(services.KnownServices, Row(L"segurazo").Services);
}

class BundlewareFamily : public testing::Test {
protected:
    BundlewareFamily() {
        antivirus_.Text(L"DisplayName", L"Avast Free Antivirus")
            .Text(L"Publisher", L"Avast Software")
            .Text(L"UninstallString", L"C:\\a\\u.exe");
        browser_.Text(L"DisplayName", L"Avast Secure Browser")
            .Text(L"Publisher", L"Avast Software")
            .Text(L"InstallLocation", browserFolder_.Path())
            .Text(L"UninstallString", L"C:\\b\\u.exe");
        plain_.Text(L"DisplayName", L"Plain Editor").Text(L"UninstallString", L"C:\\p\\u.exe");
    }
    const Fixture::TempFolder browserFolder_;
    const Registration antivirus_{MachineRoot(), L"VantorelAvastAv"};
    const Registration browser_{MachineRoot(), L"VantorelAvastBrowser"};
    const Registration plain_{MachineRoot(), L"VantorelPlain"};
};

TEST_F(BundlewareFamily, RemovingOneMemberWhileAnotherStaysKeepsTheFamilysTraces) {
    const ProgramList list = ProgramInventory::Load(true, true);
    const auto antivirus = Listed(list, L"VantorelAvastAv");
    const auto browser = Listed(list, L"VantorelAvastBrowser");
    const auto plain = Listed(list, L"VantorelPlain");
    ASSERT_TRUE(antivirus && browser && plain);
    ASSERT_EQ(browser->Bundle, &Row(L"avast"));  // the vendor's browser is part of its family

    // The browser goes, the antivirus stays: the browser's own folder only, no drivers.
    const ScanTarget target = ScanTarget::FromEntry(browser, Bundleware::ApplyStep(Without(list, {browser})));
    EXPECT_EQ(target.Name, L"Avast Secure Browser");
    EXPECT_EQ(target.InstallDirs, std::vector<std::wstring>{*PathUtil::Normalize(browserFolder_.Path())});
    ExpectOwnTracesOnly(target);
    // The same when the caller leaves the target's own row among the staying ones.
    ExpectOwnTracesOnly(ScanTarget::FromEntry(browser, Bundleware::ApplyStep(list)));
    // Either way round.
    ExpectOwnTracesOnly(ScanTarget::FromEntry(antivirus, Bundleware::ApplyStep(Without(list, {antivirus}))));

    // Both go: the whole family, drivers included. Unrelated programs that stay do not matter.
    for (const auto& member : {antivirus, browser})
        ExpectFamilyApplied(ScanTarget::FromEntry(member, Bundleware::ApplyStep(Without(list, {antivirus, browser}))),
                            Row(L"avast"));
    EXPECT_FALSE(Row(L"avast").FamilyStays({plain}, nullptr));
}

TEST_F(BundlewareFamily, AVendorsProgramOfAnotherFamilyCountsAsStaying) {
    const Registration updater(MachineRoot(), L"VantorelAvastUpdater");
    updater.Text(L"DisplayName", L"Avast Driver Updater")
        .Text(L"Publisher", L"Avast Software")
        .Text(L"UninstallString", L"C:\\d\\u.exe");
    const ProgramList list = ProgramInventory::Load(true, true);
    const auto antivirus = Listed(list, L"VantorelAvastAv");
    const auto browser = Listed(list, L"VantorelAvastBrowser");
    const auto driverUpdater = Listed(list, L"VantorelAvastUpdater");
    ASSERT_TRUE(antivirus && browser && driverUpdater);
    ASSERT_EQ(driverUpdater->Bundle, &Row(L"optimizers"));

    // The driver updater lives in the Avast Software folders: they stay while it does.
    ExpectOwnTracesOnly(
        ScanTarget::FromEntry(antivirus, Bundleware::ApplyStep(Without(list, {antivirus, browser}))));
    // Its own family is the optimizers', whose traces the antivirus does not share.
    ExpectFamilyApplied(ScanTarget::FromEntry(driverUpdater, Bundleware::ApplyStep(Without(list, {driverUpdater}))),
                        Row(L"optimizers"));
}

TEST_F(BundlewareFamily, TargetsOfAHitWithTheFamilyHiddenFromThePage) {
    const Registration hidden(MachineRoot(), L"VantorelAvastHidden");
    hidden.Text(L"DisplayName", L"Avast Cleanup")
        .Text(L"Publisher", L"Avast Software")
        .Text(L"UninstallString", L"C:\\c\\u.exe")
        .Dword(L"SystemComponent", 1);
    const ProgramList shown = ProgramInventory::Load(false, false);
    const ProgramList installed = ProgramInventory::Load(true, true);
    ASSERT_EQ(Listed(shown, L"VantorelAvastHidden"), nullptr);

    const auto hits = Bundleware::Detect(shown);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(hits[0].Entries.size(), 2u);

    // As the page sees it, the whole family goes: every target carries it.
    const auto all = Bundleware::Targets(hits[0]);
    ASSERT_EQ(all.size(), 2u);
    for (const auto& target : all) {
        EXPECT_NE(target.Entry, nullptr);
        ExpectFamilyApplied(target, Row(L"avast"));
    }
    EXPECT_EQ(Bundleware::Targets(hits[0], shown).size(), 2u);
    for (const auto& target : Bundleware::Targets(hits[0], shown)) ExpectFamilyApplied(target, Row(L"avast"));

    // The hidden member stays installed: the two targets keep to their own traces.
    const auto guarded = Bundleware::Targets(hits[0], installed);
    ASSERT_EQ(guarded.size(), 2u);
    EXPECT_EQ(guarded[0].Name, L"Avast Free Antivirus");
    EXPECT_EQ(guarded[1].Name, L"Avast Secure Browser");
    for (const auto& target : guarded) ExpectOwnTracesOnly(target);
}

TEST(BundlewareTargets, RemnantsAloneGiveOneTargetNamedAfterTheFamily) {
    const std::wstring folder = PathUtil::Combine(PathUtil::ProgramFiles(), L"TotalAV");
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const auto hits = Bundleware::Detect({});
    Fixture::RemoveTree(folder);
    ASSERT_EQ(hits.size(), 1u);

    const auto targets = Bundleware::Targets(hits[0]);
    ASSERT_EQ(targets.size(), 1u);
    const ScanTarget& target = targets[0];
    EXPECT_EQ(target.Name, L"TotalAV / Total Security (trial)");
    EXPECT_EQ(target.Entry, nullptr);
    EXPECT_TRUE(target.InstallDirs.empty());
    EXPECT_TRUE(target.ProductCode.empty());
    ExpectFamilyApplied(target, Row(L"totalav"));
}

TEST(BundlewareTargets, TwoRegistrationsOfOneProductGiveTwoTargets) {
    const Registration machine(MachineRoot(), L"VantorelWave"), user(UserRoot(*Reg::CurrentSid()), L"VantorelWave");
    for (const auto* r : {&machine, &user})
        r->Text(L"DisplayName", L"Wave Browser").Text(L"UninstallString", L"C:\\w\\u.exe");
    const ProgramList list = ProgramInventory::Load(true, true);
    const auto hits = Bundleware::Detect(list);
    ASSERT_EQ(hits.size(), 1u);
    ASSERT_EQ(hits[0].Entries.size(), 2u);

    // Both registrations are removed together: neither keeps the other's family traces back.
    const auto targets = Bundleware::Targets(hits[0], list);
    ASSERT_EQ(targets.size(), 2u);
    EXPECT_NE(targets[0].Entry, targets[1].Entry);
    for (const auto& target : targets) {
        EXPECT_EQ(target.Name, L"Wave Browser");
        ExpectFamilyApplied(target, Row(L"wave"));
    }
}

}  // namespace
}  // namespace Vantorel::Core
