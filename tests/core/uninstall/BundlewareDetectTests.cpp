// The detector on the real registry, folders and services of the test prefix.
#include "InventoryTestSupport.h"

#include "core/registry/Reg.h"
#include "core/uninstall/Bundleware.h"
#include "support/TestService.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using namespace InventoryTest;
using Fixture::ToolRecorder;

// A folder put where a vendor would put it, removed with its contents at the end.
class PlantedFolder {
public:
    explicit PlantedFolder(std::wstring path) : path_(std::move(path)) {
        if (!::CreateDirectoryW(path_.c_str(), nullptr)) throw std::runtime_error("test could not plant a folder");
    }
    ~PlantedFolder() { Fixture::RemoveTree(path_); }
    PlantedFolder(const PlantedFolder&) = delete;
    PlantedFolder& operator=(const PlantedFolder&) = delete;
    [[nodiscard]] const std::wstring& Path() const { return path_; }

private:
    std::wstring path_;
};

const BundleHit* HitOf(const std::vector<BundleHit>& hits, std::wstring_view id) {
    const auto at = std::ranges::find_if(hits, [&](const BundleHit& h) { return h.Signature->Id == id; });
    return at == hits.end() ? nullptr : &*at;
}

std::vector<std::wstring> IdsOf(const std::vector<BundleHit>& hits) {
    std::vector<std::wstring> ids;
    for (const auto& hit : hits) ids.push_back(hit.Signature->Id);
    return ids;
}

TEST(BundlewareDetect, CleanMachineHasNoHits) {
    EXPECT_TRUE(Bundleware::Detect({}).empty());
}

TEST(BundlewareDetect, EmptyVendorFolderIsALeftoversOnlyHit) {
    const PlantedFolder folder(PathUtil::Combine(PathUtil::ProgramFiles(), L"TotalAV"));
    const auto hits = Bundleware::Detect({});
    ASSERT_EQ(IdsOf(hits), std::vector<std::wstring>{L"totalav"});
    EXPECT_TRUE(hits[0].Entries.empty());
    EXPECT_EQ(hits[0].Evidence, std::vector<std::wstring>{*PathUtil::Normalize(folder.Path())});
    EXPECT_TRUE(hits[0].Selected);
}

TEST(BundlewareDetect, VendorKeysOfTheMachineAndOfTheRunningAccount) {
    const Fixture::TempKey byteFence(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\ByteFence"));
    const auto avastKey = RegLoc::TryParse(L"HKCU\\Software\\AVAST Software");
    ASSERT_TRUE(avastKey.has_value());
    const Fixture::TempKey avast(*avastKey);

    const auto hits = Bundleware::Detect({});
    // Both antivirus families, by name.
    ASSERT_EQ(IdsOf(hits), (std::vector<std::wstring>{L"avast", L"bytefence"}));
    // The account's key is written once, though the family names it in two letter cases.
    EXPECT_EQ(hits[0].Evidence,
              std::vector<std::wstring>{L"HKU\\" + *Reg::CurrentSid() + L"\\Software\\Avast Software"});
    EXPECT_EQ(hits[1].Evidence, std::vector<std::wstring>{L"HKLM\\SOFTWARE\\ByteFence"});
}

TEST(BundlewareDetect, ServicesByNameAndByTheFragmentInTheirProgramPath) {
    const Fixture::TempFolder folder;
    const std::wstring vendorProgram = folder / L"Avira\\Endpoint\\svc.exe";
    const std::wstring lookalike = folder / L"NotAvira\\svc.exe";
    folder.MakeFolder(L"Avira\\Endpoint");
    folder.MakeFolder(L"NotAvira");
    ASSERT_TRUE(::CopyFileW(Fixture::ProgramPath(L"testservice").c_str(), vendorProgram.c_str(), FALSE));
    ASSERT_TRUE(::CopyFileW(Fixture::ProgramPath(L"testservice").c_str(), lookalike.c_str(), FALSE));

    const Fixture::TestService running(Fixture::UniqueName(L"VantorelGuard"), L"\"" + vendorProgram + L"\"");
    running.StartAndAwaitRunning();
    const Fixture::TestService decoy(Fixture::UniqueName(L"VantorelDecoy"), L"\"" + lookalike + L"\"");
    const Fixture::TestService named(L"SegurazoKD", L"C:\\Nowhere\\kd.sys");

    const auto hits = Bundleware::Detect({});
    ASSERT_EQ(IdsOf(hits), (std::vector<std::wstring>{L"avira", L"segurazo"}));
    // No Avira folder or key exists: the running service alone shows it.
    EXPECT_EQ(hits[0].Evidence, std::vector<std::wstring>{L"Service " + running.Name()});
    EXPECT_EQ(hits[1].Evidence, std::vector<std::wstring>{L"Service SegurazoKD"});

    const auto services = Bundleware::ServicesWithImages();
    const auto at = std::ranges::find_if(services, [&](const auto& s) { return s.first == running.Name(); });
    ASSERT_NE(at, services.end());
    EXPECT_EQ(at->second, L"\"" + vendorProgram + L"\"");
}

TEST(BundlewareDetect, InstalledProgramsJoinTheirFamilysHit) {
    const Registration machine(MachineRoot(), L"VantorelTotalAV"), machine32(Machine32Root(), L"VantorelTotalAV");
    for (const auto* r : {&machine, &machine32})
        r->Text(L"DisplayName", L"TotalAV").Text(L"DisplayVersion", L"5.1").Text(L"UninstallString", L"C:\\t\\u.exe");
    const Registration iobit(MachineRoot(), L"VantorelIObit");
    iobit.Text(L"DisplayName", L"Driver Booster 10").Text(L"Publisher", L"IObit").Text(L"UninstallString", L"C:\\i\\u.exe");
    const Registration coccoc(UserRoot(*Reg::CurrentSid()), L"VantorelCocCoc");
    coccoc.Text(L"DisplayName", L"C\u1ED1c C\u1ED1c").Text(L"UninstallString", L"C:\\c\\u.exe");
    const Registration updater(MachineRoot(), L"VantorelDriverUpdater");
    updater.Text(L"DisplayName", L"Avast Driver Updater")
        .Text(L"Publisher", L"Avast Software")
        .Text(L"DisplayVersion", L"23.1")
        .Text(L"UninstallString", L"C:\\d\\u.exe");
    const Registration plain(MachineRoot(), L"VantorelPlain");
    plain.Text(L"DisplayName", L"Plain Editor").Text(L"UninstallString", L"C:\\p\\u.exe");
    const PlantedFolder remnant(PathUtil::Combine(PathUtil::ProgramData(), L"TotalAV"));

    const auto list = ProgramInventory::Load(true, true);
    ASSERT_NE(One(list, L"VantorelPlain"), nullptr);
    EXPECT_EQ(One(list, L"VantorelPlain")->Bundle, nullptr);
    ASSERT_NE(One(list, L"VantorelDriverUpdater"), nullptr);
    EXPECT_EQ(One(list, L"VantorelDriverUpdater")->Bundle->Id, L"optimizers");

    const auto hits = Bundleware::Detect(list);
    // By category (antivirus, optimizers, browsers), then by name.
    ASSERT_EQ(IdsOf(hits), (std::vector<std::wstring>{L"totalav", L"optimizers", L"iobit", L"coccoc"}));

    const BundleHit* totalAv = HitOf(hits, L"totalav");
    ASSERT_EQ(totalAv->Entries.size(), 2u);
    EXPECT_EQ(totalAv->Entries[0]->Bundle, totalAv->Signature);
    // Each registration counts; the folder comes after them.
    EXPECT_EQ(totalAv->Evidence, (std::vector<std::wstring>{L"TotalAV 5.1", L"TotalAV 5.1", *PathUtil::Normalize(remnant.Path())}));
    EXPECT_TRUE(totalAv->Selected);

    EXPECT_EQ(HitOf(hits, L"optimizers")->Evidence, std::vector<std::wstring>{L"Avast Driver Updater 23.1"});
    EXPECT_EQ(HitOf(hits, L"iobit")->Evidence, std::vector<std::wstring>{L"Driver Booster 10"});
    EXPECT_EQ(HitOf(hits, L"coccoc")->Evidence, std::vector<std::wstring>{L"C\u1ED1c C\u1ED1c"});
    // Legitimate software that is often bundled is listed, not preselected.
    EXPECT_FALSE(HitOf(hits, L"iobit")->Selected);
    EXPECT_FALSE(HitOf(hits, L"coccoc")->Selected);
    EXPECT_TRUE(HitOf(hits, L"optimizers")->Selected);
}

// The address goes to the shell only when it is a plain https page.
TEST(BundlewareRemovalTool, NothingButAWebPageIsOpened) {
    const ToolRecorder calculator(L"calc");
    BundleSignature signature(L"test", L"Test", BundleCategory::Antivirus, L"^Test$");
    EXPECT_FALSE(Bundleware::OpenRemovalTool(signature));
    const std::wstring addresses[] = {calculator.ToolPath(), L"file:///" + calculator.ToolPath(), L"http://example.com"};
    for (const auto& address : addresses) {
        signature.RemovalToolUrl = address;
        EXPECT_FALSE(Bundleware::OpenRemovalTool(signature)) << Text::ToUtf8(address);
    }
    EXPECT_TRUE(calculator.Calls().empty());
}

}  // namespace
}  // namespace Vantorel::Core
