// Which rights an uninstaller gets. Under Wine no desktop shell lends its rights, so the ways
// to start are recorded here, each starting the real command: the desktop user's as the test's
// own process does, the own user's with the limited token made for real. A test program that
// reports its own token shows what the started process got.
#include "core/uninstall/UninstallerStart.h"
#include "core/uninstall/UninstallRunner.h"

#include "core/base/AppLog.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "UninstallerTreeSupport.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <sstream>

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

// Records which way was taken; each really starts the command, so the wait runs as usual.
struct RecordingLauncher {
    std::optional<std::wstring> desktopUser = kUserSid;
    std::optional<std::wstring> ownUser = L"S-1-5-21-1-2-3-500";
    std::vector<std::wstring> ways;
    std::vector<std::wstring> commands;

    UninstallerLauncher Launcher() {
        const UninstallerLauncher real = UninstallerLauncher::Real();
        auto record = [this](const wchar_t* way, UninstallerLauncher::Start start) {
            return [this, way, start](const UninstallCommand& command, const std::wstring& folder) {
                ways.emplace_back(way);
                commands.push_back(command.Executable + L" " + command.Arguments);
                // msiexec is not run here: a tree of the test program stands in for it.
                if (Text::IEndsWith(command.Executable, L"msiexec.exe"))
                    return start(UninstallCommand{ProgramPath(L"proctree"), L"--sleep 0"}, folder);
                return start(command, folder);
            };
        };
        // No desktop shell lends its rights under Wine: the desktop user's start is this process's.
        return UninstallerLauncher{record(L"administrator", real.AsAdministrator),
                                   record(L"desktop user", real.AsAdministrator), record(L"own user", real.AsOwnUser),
                                   [this] { return desktopUser; }, [this] { return ownUser; }};
    }
};

// What tests/programs/token-report wrote about the token it was started with.
struct TokenReport {
    std::map<std::wstring, std::wstring> groups;  // SID → enabled, deny-only or disabled
    std::vector<std::wstring> privileges;
    std::wstring administrator, folder, variable;

    [[nodiscard]] std::wstring Group(const std::wstring& sid) const {
        const auto found = groups.find(sid);
        return found == groups.end() ? L"missing" : found->second;
    }

    static TokenReport Read(const std::wstring& file) {
        TokenReport report;
        std::wistringstream lines(Text::FromUtf8(Fixture::ReadBytes(file)));
        for (std::wstring line; std::getline(lines, line);) {
            const size_t space = line.find(L' ');
            if (space == std::wstring::npos) continue;
            const std::wstring kind = line.substr(0, space), rest = line.substr(space + 1);
            if (kind == L"group") report.groups[rest.substr(0, rest.find(L' '))] = rest.substr(rest.find(L' ') + 1);
            if (kind == L"privilege") report.privileges.push_back(rest);
            if (kind == L"administrator") report.administrator = rest;
            if (kind == L"folder") report.folder = rest;
            if (kind == L"variable") report.variable = rest;
        }
        return report;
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

// The wait finds the tree by process ids, the exit code by the handle the start gave: both
// reach an uninstaller that runs with fewer rights than this program.
TEST(UninstallRights, WaitStillCoversTheWholeTree) {
    ASSERT_TRUE(Reg::CurrentSid());
    for (const bool desktopShell : {true, false}) {
        TempFolder folder;
        RecordingLauncher launcher;
        if (!desktopShell) launcher.desktopUser.reset();
        launcher.ownUser = kUserSid;
        const ProgramEntry entry =
            Entry(ProgramScope::User, Quoted(ProgramPath(L"test-uninstaller")) + L" tree " + Quoted(folder.Path()));
        const RunResult result = UninstallRunner::Run(
            entry, false, {}, [&](const std::wstring&) { OpenTheGateOnceTheGrandchildIsAlone(folder.Path()); }, 0,
            launcher.Launcher());
        EXPECT_EQ(result.Status, RunStatus::Finished) << result.Error.value_or(L"");
        EXPECT_EQ(result.ExitCode, 7);
        EXPECT_EQ(launcher.ways, std::vector<std::wstring>{desktopShell ? L"desktop user" : L"own user"});
        EXPECT_TRUE(Fixture::Exists(folder / L"go")) << "the wait went on while only the grandchild ran";
        EXPECT_TRUE(Fixture::Exists(folder / L"grandchild.done"));
    }
}

// Without a desktop shell, a program of the user this program runs as gets that user's
// normal rights: Administrators only deny, no privilege but passing through folders, the
// user's own environment (not this program's) and the uninstaller's folder to work in. A
// machine-wide program's uninstaller, started the same way otherwise, is an administrator.
// (Wine accepts a lowered integrity level but keeps the process at the high one, so the
// level is not asked here.)
TEST(UninstallRights, OwnUsersProgramWithoutADesktopShellGetsTheUsersNormalRights) {
    const std::optional<std::wstring> ownSid = Reg::CurrentSid();
    ASSERT_TRUE(ownSid);
    // A variable of this program's environment only: an environment made for the user lacks it.
    constexpr const wchar_t* kVariable = L"VANTOREL_TEST_ELEVATED_ONLY";
    ASSERT_TRUE(::SetEnvironmentVariableW(kVariable, L"1"));
    UninstallerLauncher launcher = UninstallerLauncher::Real();
    launcher.DesktopUserSid = [] { return std::optional<std::wstring>(); };
    TempFolder folder;
    const std::wstring reporter = ProgramPath(L"token-report");
    const std::wstring reporterFolder = reporter.substr(0, reporter.find_last_of(L'\\'));
    for (const ProgramScope scope : {ProgramScope::User, ProgramScope::Machine64}) {
        const std::wstring file = folder / (scope == ProgramScope::User ? L"user.txt" : L"machine.txt");
        ProgramEntry entry = Entry(scope, Quoted(reporter) + L" " + Quoted(file) + L" " + kVariable);
        if (scope == ProgramScope::User) entry.UserSid = Text::ToLower(*ownSid);
        const RunResult result = UninstallRunner::Run(entry, false, {}, {}, 0, launcher);
        ASSERT_EQ(result.Status, RunStatus::Finished) << Text::ToUtf8(result.Error.value_or(L""));
        EXPECT_EQ(result.ExitCode, 0);
        const TokenReport report = TokenReport::Read(file);
        EXPECT_EQ(report.folder, reporterFolder);
        if (scope == ProgramScope::Machine64) {
            EXPECT_EQ(report.Group(L"S-1-5-32-544"), L"enabled");
            EXPECT_EQ(report.administrator, L"yes");
            EXPECT_GT(report.privileges.size(), 1u);
            EXPECT_EQ(report.variable, std::wstring(kVariable) + L"=1");
            continue;
        }
        EXPECT_EQ(report.Group(L"S-1-5-32-544"), L"deny-only");
        EXPECT_EQ(report.administrator, L"no");
        EXPECT_EQ(report.privileges, std::vector<std::wstring>{L"SeChangeNotifyPrivilege"});
        EXPECT_EQ(report.variable, std::wstring(kVariable) + L" absent");
        // Its other groups are the user's as they were.
        const auto enabled = std::count_if(report.groups.begin(), report.groups.end(),
                                           [](const auto& group) { return group.second == L"enabled"; });
        EXPECT_GT(enabled, 0);
    }
    ::SetEnvironmentVariableW(kVariable, nullptr);
}

// Another user's program, or one whose user's normal rights cannot be made, never starts; the
// own user's runs with that user's normal rights.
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
    // Where the user's normal rights cannot be made, nothing starts and nothing else is tried:
    // the reason reaches the result and the activity log.
    RecordingLauncher noRights;
    noRights.desktopUser.reset();
    noRights.ownUser = kUserSid;
    UninstallerLauncher failing = noRights.Launcher();
    const std::wstring reason = L"installed for one user, so it runs with that user's normal rights, which it could "
                                L"not be given: this program's token could not be restricted: Access is denied.";
    failing.AsOwnUser = [&](const UninstallCommand&, const std::wstring&) {
        noRights.ways.emplace_back(L"own user");
        return StartedUninstaller{UniqueHandle(), reason};
    };
    std::vector<std::wstring> logged;
    const auto subscription =
        AppLog::Line().Subscribe([&](const std::wstring& line) { logged.push_back(line.substr(21)); });
    const RunResult refused = UninstallRunner::Run(entry, false, {}, {}, 0, failing);
    EXPECT_EQ(refused.Status, RunStatus::StartFailed);
    EXPECT_EQ(refused.Error, reason);
    EXPECT_EQ(noRights.ways, std::vector<std::wstring>{L"own user"});
    ASSERT_FALSE(logged.empty());
    EXPECT_EQ(logged.back(), L"Uninstaller could not run for Test App: " + reason);
    EXPECT_FALSE(Fixture::Exists(folder / L"x.txt"));
    // Without a desktop shell, a program of the user this program runs as runs with that
    // user's normal rights, never as administrator.
    RecordingLauncher noDesktopOwnUser;
    noDesktopOwnUser.desktopUser.reset();
    noDesktopOwnUser.ownUser = L"s-1-5-21-1-2-3-1001";
    EXPECT_EQ(UninstallRunner::Run(entry, false, {}, {}, 0, noDesktopOwnUser.Launcher()).Status, RunStatus::Finished);
    EXPECT_EQ(noDesktopOwnUser.ways, std::vector<std::wstring>{L"own user"});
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
