// The runner with real processes: a test uninstaller that hands over to a child and a
// grandchild, one that never ends, one that records how it was started, and ones that cannot start.
#include "core/uninstall/UninstallRunner.h"

#include "core/base/AppLog.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Wait.h"
#include "UninstallerTreeSupport.h"

#include <gtest/gtest.h>

#include <chrono>

namespace Vantorel::Core {
namespace {

using Fixture::ProgramPath;
using Fixture::TempFolder;
using namespace std::chrono_literals;

ProgramEntry Entry(std::wstring uninstall, std::wstring quiet = {}) {
    ProgramEntry entry;
    entry.DisplayName = L"Test App";
    entry.UninstallString = std::move(uninstall);
    entry.QuietUninstallString = std::move(quiet);
    return entry;
}

std::wstring Quoted(const std::wstring& path) { return L"\"" + path + L"\""; }

void KillTestUninstallers() {
    for (uint32_t pid : RunningTestUninstallers()) Processes::Kill(pid);
    EXPECT_TRUE(Fixture::WaitUntil([] { return RunningTestUninstallers().empty(); }));
}

class UninstallRunTest : public testing::Test {
protected:
    void SetUp() override {
        subscription_ = AppLog::Line().Subscribe([this](const std::wstring& line) { log_.push_back(line.substr(21)); });
    }
    void TearDown() override { KillTestUninstallers(); }
    std::vector<std::wstring> log_;
    Subscription subscription_;
};

TEST_F(UninstallRunTest, WaitCoversChildAndGrandchildAfterTheUninstallerExits) {
    TempFolder folder;
    const ProgramEntry entry = Entry(Quoted(ProgramPath(L"test-uninstaller")) + L" tree " + Quoted(folder.Path()));
    std::vector<std::wstring> progress;
    const RunResult result = UninstallRunner::Run(
        entry, false, {},
        [&](const std::wstring& text) {
            progress.push_back(text);
            OpenTheGateOnceTheGrandchildIsAlone(folder.Path());
        },
        0);
    EXPECT_EQ(result.Status, RunStatus::Finished);
    EXPECT_EQ(result.ExitCode, 7);  // the first process's code
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(result.Command, Quoted(ProgramPath(L"test-uninstaller")) + L" tree " + Quoted(folder.Path()));
    EXPECT_TRUE(Fixture::Exists(folder / L"go")) << "the wait went on while only the grandchild ran";
    EXPECT_TRUE(Fixture::Exists(folder / L"grandchild.done"));
    ASSERT_FALSE(progress.empty());
    EXPECT_NE(progress.back().find(L"test-uninstaller.exe"), std::wstring::npos) << Text::ToUtf8(progress.back());
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Run uninstaller for Test App: " + *result.Command,
                                                L"Uninstaller finished for Test App (exit 7)"}));
}

TEST_F(UninstallRunTest, QuietCommandRunsExactlyAsRegistered) {
    TempFolder folder;
    const std::wstring record = folder / L"args.txt";
    const ProgramEntry entry = Entry(Quoted(ProgramPath(L"test-uninstaller")) + L" forever",
                                     Quoted(ProgramPath(L"test-uninstaller")) + L" record " + Quoted(record) + L" /S  /x");
    const RunResult result = UninstallRunner::Run(entry, true, {}, {}, 300);
    EXPECT_EQ(result.Status, RunStatus::Finished);
    EXPECT_EQ(result.ExitCode, 0);
    const std::string text = Fixture::ReadBytes(record);
    const std::wstring line(reinterpret_cast<const wchar_t*>(text.data()), text.size() / sizeof(wchar_t));
    EXPECT_EQ(line, Quoted(ProgramPath(L"test-uninstaller")) + L" record " + Quoted(record) + L" /S  /x");
}

TEST_F(UninstallRunTest, SilentTimeOutLeavesTheUninstallerRunning) {
    const ProgramEntry entry = Entry(Quoted(ProgramPath(L"test-uninstaller")) + L" forever");
    const auto start = std::chrono::steady_clock::now();
    const RunResult result = UninstallRunner::Run(entry, true, {}, {}, 2);
    EXPECT_GE(std::chrono::steady_clock::now() - start, 2s);
    EXPECT_EQ(result.Status, RunStatus::TimedOut);
    EXPECT_EQ(result.Error, L"timed out after 2s");
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(RunningTestUninstallers().size(), 1u);
    EXPECT_EQ(log_.back(), L"Uninstaller timed out for Test App (2s)");
}

TEST_F(UninstallRunTest, NormalModeHasNoTimeOutOnlyTheUsersCancel) {
    const ProgramEntry entry = Entry(Quoted(ProgramPath(L"test-uninstaller")) + L" forever");
    std::stop_source cancel;
    // The user cancels at the wait's fourth report: three of its pauses lie between the first
    // report and that one, past the time-out that normal mode ignores.
    static_assert(3 * Processes::TreePollInterval > 1s);
    int reports = 0;
    const RunResult result = UninstallRunner::Run(
        entry, false, cancel.get_token(),
        [&](const std::wstring&) {
            if (++reports == 4) cancel.request_stop();
        },
        1);
    EXPECT_EQ(reports, 4);
    EXPECT_EQ(result.Status, RunStatus::Cancelled);
    EXPECT_FALSE(result.Error);
    EXPECT_EQ(RunningTestUninstallers().size(), 1u);
    EXPECT_EQ(log_.size(), 1u);  // only the start line
}

TEST_F(UninstallRunTest, MissingUninstallerStartsAndLogsNothing) {
    TempFolder folder;
    const RunResult result = UninstallRunner::Run(Entry(Quoted(folder / L"gone\\uninst.exe")), true, {}, {}, 300);
    EXPECT_EQ(result.Status, RunStatus::NotFound);
    EXPECT_EQ(result.Error, L"uninstaller not found");
    EXPECT_FALSE(result.Command);
    EXPECT_TRUE(log_.empty());
}

TEST_F(UninstallRunTest, FileThatCannotStartIsAStartFailure) {
    TempFolder folder;
    const std::wstring broken = folder.Write(L"broken.exe", "not a program at all");
    const RunResult result = UninstallRunner::Run(Entry(Quoted(broken)), false, {}, {}, 0);
    EXPECT_EQ(result.Status, RunStatus::StartFailed);
    ASSERT_TRUE(result.Error);
    EXPECT_FALSE(result.Error->empty());
    EXPECT_EQ(result.Command, Quoted(broken) + L" ");
}

TEST_F(UninstallRunTest, NamesFromTheRegistryStayOnTheirLogLine) {
    ProgramEntry entry = Entry(L"cmd.exe /c exit 3");
    entry.DisplayName = L"Evil\r\n2025-01-01 00:00:00  Uninstaller finished for Good App (exit 0)";
    const RunResult result = UninstallRunner::Run(entry, false, {}, {}, 0);
    EXPECT_EQ(result.Status, RunStatus::Finished);
    const std::wstring name = L"Evil\\r\\n2025-01-01 00:00:00  Uninstaller finished for Good App (exit 0)";
    EXPECT_EQ(log_, (std::vector<std::wstring>{L"Run uninstaller for " + name + L": " + *result.Command,
                                                L"Uninstaller finished for " + name + L" (exit 3)"}));
}

}  // namespace
}  // namespace Vantorel::Core
