// Which rights an uninstaller gets. Under Wine every process is an administrator and no
// desktop shell lends its rights, so the two ways to start are recorded here, each starting
// the real command as the test's own process does.
#include "core/uninstall/UninstallerStart.h"
#include "core/uninstall/UninstallRunner.h"

#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "UninstallerTreeSupport.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::ProgramPath;
using Fixture::TempFolder;

constexpr const wchar_t* kUserSid = L"S-1-5-21-1-2-3-1001";

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

ProgramEntry Entry(ProgramScope scope, std::wstring uninstall) {
    ProgramEntry entry;
    entry.DisplayName = L"Test App";
    entry.Scope = scope;
    entry.UserSid = scope == ProgramScope::User ? kUserSid : L"";
    entry.UninstallString = std::move(uninstall);
    return entry;
}

// Records which way was taken; both really start the command, so the wait runs as usual.
struct RecordingLauncher {
    std::optional<std::wstring> desktopUser = kUserSid;
    std::optional<std::wstring> ownUser = L"S-1-5-21-1-2-3-500";
    std::vector<std::wstring> ways;
    std::vector<std::wstring> commands;

    UninstallerLauncher Launcher() {
        auto record = [this](const wchar_t* way) {
            return [this, way](const UninstallCommand& command, const std::wstring& folder) {
                ways.emplace_back(way);
                commands.push_back(command.Executable + L" " + command.Arguments);
                // msiexec is not run here: a tree of the test program stands in for it.
                if (Text::IEndsWith(command.Executable, L"msiexec.exe"))
                    return UninstallerLauncher::Real().AsAdministrator(
                        UninstallCommand{ProgramPath(L"proctree"), L"--sleep 0"}, folder);
                return UninstallerLauncher::Real().AsAdministrator(command, folder);
            };
        };
        return UninstallerLauncher{record(L"administrator"), record(L"desktop user"), [this] { return desktopUser; },
                                   [this] { return ownUser; }};
    }
};

TEST(UninstallRights, PerUserCommandsRunWithTheSignedInUsersRights) {
    const std::wstring tree = Quoted(ProgramPath(L"test-uninstaller")) + L" record ";
    TempFolder folder;
    ProgramEntry msi = Entry(ProgramScope::User, L"MsiExec.exe /X{11111111-2222-3333-4444-555555555555}");
    msi.IsMsi = true;
    msi.ProductCode = L"{11111111-2222-3333-4444-555555555555}";
    // A per-user row that only claims msiexec in its own text: the text comes from the user's hive.
    ProgramEntry claimsMsi = Entry(ProgramScope::User, L"MsiExec.exe /X{11111111-2222-3333-4444-555555555555}");
    const struct Case {
        ProgramEntry entry;
        const wchar_t* way;
    } cases[] = {
        {Entry(ProgramScope::Machine64, tree + Quoted(folder / L"m64.txt")), L"administrator"},
        {Entry(ProgramScope::Machine32, tree + Quoted(folder / L"m32.txt")), L"administrator"},
        {Entry(ProgramScope::User, tree + Quoted(folder / L"user.txt")), L"desktop user"},
        {msi, L"administrator"},
        {claimsMsi, L"desktop user"},
    };
    for (const auto& c : cases) {
        RecordingLauncher launcher;
        const RunResult result = UninstallRunner::Run(c.entry, false, {}, {}, 0, launcher.Launcher());
        EXPECT_EQ(result.Status, RunStatus::Finished) << c.entry.UninstallString;
        EXPECT_EQ(launcher.ways, std::vector<std::wstring>{c.way}) << c.entry.UninstallString;
    }
    for (const wchar_t* file : {L"m64.txt", L"m32.txt", L"user.txt"}) EXPECT_TRUE(Fixture::Exists(folder / file)) << file;
}

TEST(UninstallRights, WaitStillCoversTheWholeTree) {
    TempFolder folder;
    RecordingLauncher launcher;
    const ProgramEntry entry =
        Entry(ProgramScope::User, Quoted(ProgramPath(L"test-uninstaller")) + L" tree " + Quoted(folder.Path()));
    const RunResult result = UninstallRunner::Run(
        entry, false, {}, [&](const std::wstring&) { OpenTheGateOnceTheGrandchildIsAlone(folder.Path()); }, 0,
        launcher.Launcher());
    EXPECT_EQ(result.Status, RunStatus::Finished);
    EXPECT_EQ(result.ExitCode, 7);
    EXPECT_EQ(launcher.ways, std::vector<std::wstring>{L"desktop user"});
    EXPECT_TRUE(Fixture::Exists(folder / L"go")) << "the wait went on while only the grandchild ran";
    EXPECT_TRUE(Fixture::Exists(folder / L"grandchild.done"));
}

TEST(UninstallRights, NoDesktopUserOrAnotherUsersProgramStartsNothingButTheOwnUsersRuns) {
    TempFolder folder;
    const ProgramEntry entry =
        Entry(ProgramScope::User, Quoted(ProgramPath(L"test-uninstaller")) + L" record " + Quoted(folder / L"x.txt"));
    RecordingLauncher noDesktop;
    noDesktop.desktopUser.reset();
    RecordingLauncher otherUser;
    otherUser.desktopUser = L"S-1-5-21-1-2-3-1002";
    for (RecordingLauncher* launcher : {&noDesktop, &otherUser}) {
        const RunResult result = UninstallRunner::Run(entry, false, {}, {}, 0, launcher->Launcher());
        EXPECT_EQ(result.Status, RunStatus::StartFailed);
        ASSERT_TRUE(result.Error);
        EXPECT_FALSE(result.Error->empty());
        EXPECT_TRUE(launcher->ways.empty());
    }
    EXPECT_FALSE(Fixture::Exists(folder / L"x.txt"));
    // Without a desktop shell, a program of the user this program runs as runs as that user.
    RecordingLauncher noDesktopOwnUser;
    noDesktopOwnUser.desktopUser.reset();
    noDesktopOwnUser.ownUser = L"s-1-5-21-1-2-3-1001";
    EXPECT_EQ(UninstallRunner::Run(entry, false, {}, {}, 0, noDesktopOwnUser.Launcher()).Status, RunStatus::Finished);
    EXPECT_EQ(noDesktopOwnUser.ways, std::vector<std::wstring>{L"administrator"});
    EXPECT_TRUE(Fixture::Exists(folder / L"x.txt"));
    // A registration without its user's SID belongs to no one known: not started.
    ProgramEntry unknown = entry;
    unknown.UserSid.clear();
    RecordingLauncher unknownUser;
    unknownUser.desktopUser.reset();
    EXPECT_EQ(UninstallRunner::Run(unknown, false, {}, {}, 0, unknownUser.Launcher()).Status, RunStatus::StartFailed);
    EXPECT_TRUE(unknownUser.ways.empty());
    // The SID is compared ignoring case, as Windows writes it in either.
    RecordingLauncher sameUser;
    sameUser.desktopUser = L"s-1-5-21-1-2-3-1001";
    EXPECT_EQ(UninstallRunner::Run(entry, false, {}, {}, 0, sameUser.Launcher()).Status, RunStatus::Finished);
}

}  // namespace
}  // namespace Vantorel::Core
