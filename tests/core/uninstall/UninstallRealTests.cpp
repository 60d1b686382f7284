// Real uninstallers end to end: NSIS installers (per machine and per user) and a Windows
// Installer package are installed into the test prefix, then removed through the runner as
// the wizard does it.
#include "core/uninstall/UninstallRunner.h"

#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/uninstall/ProgramInventory.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::Exists;

const RegLoc kUninstall(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

// The entry as the inventory reads it from the registry.
std::shared_ptr<ProgramEntry> ReadEntry(const std::wstring& keyName) {
    const RegLoc location = kUninstall.Child(keyName);
    const UniqueKey key = location.Open(false);
    if (!key) return nullptr;
    return ProgramInventory::FromKey(key.get(), location, keyName, ProgramScope::Machine64, L"");
}

TEST(UninstallRealNsis, SilentRunWithGuessedSwitchRemovesFilesAndEntry) {
    const auto install = Processes::Run(Fixture::BuiltFixture(L"nsis-fixture.exe"), L"/S", Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Text::ToUtf8(install.Output);
    const std::wstring folder = PathUtil::Combine(PathUtil::ProgramFiles(), L"VantorelNsisFixture");
    ASSERT_TRUE(Exists(folder + L"\\payload.txt"));
    const auto entry = ReadEntry(L"VantorelNsisFixture");
    ASSERT_TRUE(entry);

    const auto command = UninstallRunner::BuildCommand(*entry, true);
    ASSERT_TRUE(command);
    EXPECT_TRUE(Text::IEquals(command->Executable, folder + L"\\uninst.exe")) << Text::ToUtf8(command->Executable);
    EXPECT_EQ(command->Arguments, L"/S");

    // The uninstaller hands over to a copy of itself in Temp and exits: the wait covers the copy.
    const RunResult result = UninstallRunner::Run(*entry, true, {}, {}, UninstallRunner::SilentTimeoutSeconds);
    EXPECT_EQ(result.Status, RunStatus::Finished);
    EXPECT_FALSE(Exists(folder + L"\\payload.txt"));
    EXPECT_FALSE(Exists(folder + L"\\uninst.exe"));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(kUninstall.Child(L"VantorelNsisFixture").Exists());
}

// A program installed for the user this program runs as: with no desktop shell (as in the test
// prefix) its uninstaller runs with that user's normal rights, and still removes what it
// installed, the copy of itself it starts from the user's Temp folder included.
TEST(UninstallRealUserNsis, SilentRunWithTheUsersNormalRightsRemovesFilesAndEntry) {
    const auto install =
        Processes::Run(Fixture::BuiltFixture(L"tryout-user-nsis.exe"), L"/S", Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Text::ToUtf8(install.Output);
    std::shared_ptr<ProgramEntry> entry;
    for (const auto& e : ProgramInventory::Load(true, true))
        if (e->KeyName == L"TryoutJournal") entry = e;
    ASSERT_TRUE(entry);
    ASSERT_EQ(entry->Scope, ProgramScope::User);
    ASSERT_TRUE(Reg::CurrentSid());
    ASSERT_TRUE(Text::IEquals(entry->UserSid, *Reg::CurrentSid()));
    const std::wstring folder = entry->InstallLocation;
    ASSERT_TRUE(Exists(folder + L"\\readme.txt"));

    const RunResult result = UninstallRunner::Run(*entry, true, {}, {}, UninstallRunner::SilentTimeoutSeconds);
    EXPECT_EQ(result.Status, RunStatus::Finished) << Text::ToUtf8(result.Error.value_or(L""));
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_FALSE(Exists(folder + L"\\readme.txt"));
    EXPECT_FALSE(Exists(folder + L"\\uninst.exe"));
    EXPECT_FALSE(Exists(folder));
    EXPECT_FALSE(entry->Location.Exists());
}

TEST(UninstallRealMsi, SilentRunThroughMsiexecRemovesFilesAndEntry) {
    const std::wstring code = L"{6A1D2C3B-4E5F-4A7B-8C9D-0E1F2A3B4C5D}";
    const auto install = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"msiexec.exe"),
                                        L"/i \"" + Fixture::BuiltFixture(L"msi-fixture.msi") + L"\" /qn",
                                        Fixture::PatienceMs(), false);
    ASSERT_EQ(install.ExitCode, 0) << Text::ToUtf8(install.Output);
    const std::wstring payload = PathUtil::Combine(PathUtil::ProgramFiles(), L"VantorelMsiFixture\\payload.txt");
    ASSERT_TRUE(Exists(payload));

    std::shared_ptr<ProgramEntry> entry;
    for (const auto& e : ProgramInventory::Load(true, true))
        if (Text::IEquals(e->KeyName, code)) entry = e;
    ASSERT_TRUE(entry);
    ASSERT_TRUE(entry->IsMsi);

    const RunResult result = UninstallRunner::Run(*entry, true, {}, {}, UninstallRunner::SilentTimeoutSeconds);
    EXPECT_EQ(result.Status, RunStatus::Finished);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Command, L"\"" + PathUtil::Combine(PathUtil::System32(), L"msiexec.exe") + L"\" /X" + code +
                                  L" /qn /norestart");
    EXPECT_FALSE(Exists(payload));
    EXPECT_FALSE(kUninstall.Child(code).Exists());
    const auto packed = ProductCode::Pack(code);
    ASSERT_TRUE(packed);
    EXPECT_FALSE(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\Installer\\Products\\" + *packed).Exists());
}

}  // namespace
}  // namespace Vantorel::Core
