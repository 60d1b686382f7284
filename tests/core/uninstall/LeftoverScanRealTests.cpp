// Whole scans after real uninstalls: programs installed into the test prefix by their own
// installers (NSIS, Windows Installer per machine and per user), used, and removed by their own
// uninstallers. What is certain after that is exactly what the uninstallers left behind.
#include "core/processes/Processes.h"
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTestSupport.h"
#include "core/uninstall/UninstallRunner.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

std::shared_ptr<ProgramEntry> Installed(std::wstring_view keyName) {
    for (const auto& entry : ProgramInventory::Load(true, true))
        if (Text::IEquals(entry->KeyName, keyName)) return entry;
    return nullptr;
}

void Uninstall(const ProgramEntry& entry) {
    const RunResult result = UninstallRunner::Run(entry, true, {}, {}, UninstallRunner::SilentTimeoutSeconds);
    ASSERT_EQ(result.Status, RunStatus::Finished) << Text::ToUtf8(result.Error.value_or(L""));
    ASSERT_TRUE(Installed(entry.KeyName) == nullptr) << "still registered after its uninstaller";
}

void InstallMsi(std::wstring_view package) {
    const auto result = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"msiexec.exe"),
                                       L"/i \"" + Fixture::BuiltFixture(package) + L"\" /qn", Fixture::PatienceMs(), false);
    ASSERT_EQ(result.ExitCode, 0) << Text::ToUtf8(result.Output);
}

// "Kind Display" of every certain item, in the scan's order.
std::vector<std::wstring> CertainItems(const std::vector<Leftover>& found) {
    std::vector<std::wstring> certain;
    for (const auto& item : found)
        if (item.Certain) certain.push_back(std::wstring(LeftoverKindName(item.Kind)) + L" " + Text::ToUpper(item.Display()));
    return certain;
}

std::vector<std::wstring> Expected(std::initializer_list<std::wstring> items) {
    std::vector<std::wstring> upper;
    for (const auto& item : items) {
        const size_t space = item.find(L' ');
        upper.push_back(item.substr(0, space + 1) + Text::ToUpper(item.substr(space + 1)));
    }
    return upper;
}

std::vector<Leftover> ScanAfterUninstall(ScanMode mode, const ScanTarget& target) {
    return Scan(mode, {target}, ProgramInventory::Load(true, true));
}

// In every mode the certain items are exactly `expected`, and nothing is listed of the folders
// and keys of a product that stays installed.
void ExpectInEveryMode(const ScanTarget& target, const std::vector<std::wstring>& expected,
                       const std::vector<std::wstring>& staysFolders, const std::vector<RegLoc>& staysKeys) {
    for (const ScanMode mode : {ScanMode::Safe, ScanMode::Moderate, ScanMode::Advanced}) {
        const auto found = ScanAfterUninstall(mode, target);
        EXPECT_EQ(CertainItems(found), expected) << static_cast<int>(mode) << "\n" << Listed(found);
        for (const auto& folder : staysFolders) EXPECT_TRUE(NothingUnder(found, folder)) << Listed(found);
        for (const auto& key : staysKeys) EXPECT_TRUE(NothingUnder(found, key)) << Listed(found);
    }
}

// ---- NSIS ----

class LeftoverRealNsis : public testing::Test {
protected:
    static void SetUpTestSuite() {
        const auto install =
            Processes::Run(Fixture::BuiltFixture(L"leftovers-nsis.exe"), L"/S", Fixture::PatienceMs(), false);
        ASSERT_EQ(install.ExitCode, 0) << Text::ToUtf8(install.Output);
        const auto entry = Installed(L"VantorelLeftoverNsis");
        ASSERT_TRUE(entry);
        // The wizard makes its targets before it runs the uninstallers.
        target_ = new ScanTarget(ScanTarget::FromEntry(entry));
        Uninstall(*entry);
    }
    static void TearDownTestSuite() { delete target_; }

    static inline ScanTarget* target_ = nullptr;
    const std::wstring folder_ = PathUtil::Combine(PathUtil::ProgramFiles(), L"VantorelLeftoverNsis");
};

TEST_F(LeftoverRealNsis, SafeScanFindsTheFolderAndTheKey) {
    ASSERT_TRUE(target_);
    const auto found = ScanAfterUninstall(ScanMode::Safe, *target_);
    EXPECT_EQ(CertainItems(found),
              Expected({L"RegistryKey HKLM\\SOFTWARE\\VantorelLeftoverNsis", L"Folder " + folder_}))
        << Listed(found);
}

TEST_F(LeftoverRealNsis, ModerateAndAdvancedScansFindEverythingTheUninstallerLeft) {
    ASSERT_TRUE(target_);
    const auto expected = Expected({
        L"Service VantorelLeftoverNsisSvc  (" + folder_ + L"\\svc.exe)",
        L"RegistryKey HKLM\\SOFTWARE\\VantorelLeftoverNsis",
        L"RegistryValue HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run  \u2192  VantorelLeftoverNsis",
        L"Folder " + folder_,
        L"File " + PathUtil::ProgramData() + L"\\Microsoft\\Windows\\Start Menu\\Programs\\Vantorel Leftover Nsis.lnk",
    });
    const auto moderate = ScanAfterUninstall(ScanMode::Moderate, *target_);
    EXPECT_EQ(CertainItems(moderate), expected) << Listed(moderate);
    const auto advanced = ScanAfterUninstall(ScanMode::Advanced, *target_);
    EXPECT_EQ(CertainItems(advanced), expected) << Listed(advanced);
    for (const auto& item : advanced) EXPECT_EQ(item.Selected, item.Certain) << Text::ToUtf8(item.Display());
}

// ---- Windows Installer ----

const std::wstring kMachineCode = L"{5C0FFEE1-1111-4A2B-9C3D-4E5F6A7B8C01}";
const std::wstring kUserCode = L"{5C0FFEE1-2222-4A2B-9C3D-4E5F6A7B8C01}";

// Both products installed and used; then one of them is removed and the other stays.
class LeftoverRealMsi : public testing::Test {
protected:
    static std::wstring MachineFolder() { return PathUtil::Combine(PathUtil::ProgramFiles(), L"VantorelLeftoverMsi"); }
    static std::wstring MachineData() { return PathUtil::Combine(PathUtil::ProgramData(), L"VantorelLeftoverMsi"); }
    static std::wstring UserFolder() { return Profile() + L"\\AppData\\Local\\VantorelLeftoverMsiUser"; }
    static RegLoc MachineSettings() { return UserKey(L"Software\\VantorelLeftoverMsi"); }
    static RegLoc UserSettings() { return UserKey(L"Software\\VantorelLeftoverMsiUser"); }

    // What the programs write while they run, which their packages know nothing of.
    static void UseBothPrograms() {
        MakeFolders(MachineData());
        Fixture::WriteBytes(MachineFolder() + L"\\settings.ini", "[ui]\r\n");
        Fixture::WriteBytes(MachineData() + L"\\cache.dat", "x");
        Fixture::SetRegistryString(MachineSettings(), L"Window", L"0,0,800,600");
        Fixture::WriteBytes(UserFolder() + L"\\settings.ini", "[ui]\r\n");
        Fixture::SetRegistryString(UserSettings(), L"Window", L"0,0,800,600");
    }

    static std::unique_ptr<ScanTarget> InstallBothAndRemove(const std::wstring& code) {
        InstallMsi(L"leftovers-msi-machine.msi");
        InstallMsi(L"leftovers-msi-user.msi");
        UseBothPrograms();
        const auto entry = Installed(code);
        if (!entry) return nullptr;
        auto target = std::make_unique<ScanTarget>(ScanTarget::FromEntry(entry));
        Uninstall(*entry);
        return target;
    }
};

class LeftoverRealMsiMachine : public LeftoverRealMsi {
protected:
    static void SetUpTestSuite() { target_ = InstallBothAndRemove(kMachineCode).release(); }
    static void TearDownTestSuite() { delete target_; }
    static inline ScanTarget* target_ = nullptr;
};

TEST_F(LeftoverRealMsiMachine, WhatTheProgramWroteIsFoundInEveryMode) {
    ASSERT_TRUE(target_);
    // The per-user product of the same maker is still installed: nothing of it is listed.
    ExpectInEveryMode(*target_,
                      Expected({L"RegistryKey " + MachineSettings().Display(), L"Folder " + MachineFolder(),
                                L"Folder " + MachineData()}),
                      {UserFolder()},
                      {UserSettings(), UserKey(L"Software\\Microsoft\\Installer\\Products\\" +
                                               ProductCode::Pack(kUserCode).value())});
}

class LeftoverRealMsiUser : public LeftoverRealMsi {
protected:
    static void SetUpTestSuite() { target_ = InstallBothAndRemove(kUserCode).release(); }
    static void TearDownTestSuite() { delete target_; }
    static inline ScanTarget* target_ = nullptr;
};

TEST_F(LeftoverRealMsiUser, WhatTheProgramWroteIsFoundAndTheMachineProductStays) {
    ASSERT_TRUE(target_);
    ExpectInEveryMode(*target_, Expected({L"RegistryKey " + UserSettings().Display(), L"Folder " + UserFolder()}),
                      {MachineFolder(), MachineData()}, {MachineSettings()});
}

}  // namespace
}  // namespace Vantorel::Core
