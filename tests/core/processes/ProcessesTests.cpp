#include "core/support/Base64.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"
#include "support/Fixtures.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <source_location>
#include <thread>

namespace Vantorel::Core {
namespace {

using Fixture::ProgramPath;
using Fixture::TempFolder;

// The ids a proctree run wrote to its --pidfile, waiting until `count` are there.
std::vector<uint32_t> ReadPids(const std::wstring& file, size_t count,
                               std::source_location where = std::source_location::current()) {
    std::vector<uint32_t> pids;
    (void)Fixture::WaitUntil(
        [&] {
            pids.clear();
            const std::string text = Fixture::ReadBytes(file);
            for (size_t start = 0; start < text.size();) {
                size_t end = text.find('\n', start);
                if (end == std::string::npos) end = text.size();
                if (end > start) pids.push_back(static_cast<uint32_t>(std::stoul(text.substr(start, end - start))));
                start = end + 1;
            }
            return pids.size() >= count;
        },
        where);
    return pids;
}

bool IsRunning(uint32_t pid) {
    UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

// Waits for the process to end; true when it has.
bool Ends(uint32_t pid, std::source_location where = std::source_location::current()) {
    UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, pid));
    return !process || Fixture::Ends(process.get(), where);
}

void EndAll(const std::vector<uint32_t>& pids) {
    for (uint32_t pid : pids) {
        UniqueHandle process(::OpenProcess(PROCESS_TERMINATE, FALSE, pid));
        if (process) ::TerminateProcess(process.get(), 1);
    }
}

// A program started directly, as the uninstaller runner does.
struct Started {
    UniqueHandle Process, Thread;
    uint32_t Pid = 0;
};

Started Start(const std::wstring& exe, const std::wstring& arguments, DWORD flags = 0) {
    std::wstring commandLine = L"\"" + exe + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(exe.c_str(), commandLine.data(), nullptr, nullptr, FALSE, CREATE_NO_WINDOW | flags, nullptr,
                          nullptr, &startup, &started))
        throw std::runtime_error("test could not start a program");
    return {UniqueHandle(started.hProcess), UniqueHandle(started.hThread), started.dwProcessId};
}

std::vector<std::wstring> Lines(const std::wstring& output) {
    std::vector<std::wstring> lines;
    for (size_t start = 0; start < output.size();) {
        const size_t end = output.find(L"\r\n", start);
        if (end == std::wstring::npos) {
            lines.push_back(output.substr(start) + L"<no CR LF>");
            break;
        }
        lines.push_back(output.substr(start, end - start));
        start = end + 2;
    }
    return lines;
}

TEST(ProcessesBasics, CriticalNamesIgnoreCaseAndExtension) {
    for (const wchar_t* name : {L"svchost.exe", L"SVCHOST", L"System", L"memory compression", L"Conhost.exe", L"lsass"})
        EXPECT_TRUE(Processes::IsCritical(name)) << name;
    for (const wchar_t* name : {L"explorer.exe", L"", L"svchost.ex", L"System.exe.exe"})
        EXPECT_FALSE(Processes::IsCritical(name)) << name;
}

TEST(ProcessesBasics, SnapshotListsItselfWithItsParentAndPath) {
    const auto self = ::GetCurrentProcessId();
    const auto withPaths = Processes::Snapshot(true);
    const auto it = std::find_if(withPaths.begin(), withPaths.end(), [&](const ProcInfo& p) { return p.Pid == self; });
    ASSERT_NE(it, withPaths.end());
    EXPECT_TRUE(Text::IEquals(it->Name, L"core_tests.exe")) << it->Name;
    ASSERT_TRUE(it->Path);
    EXPECT_TRUE(Text::IEndsWith(*it->Path, L"\\core_tests.exe")) << *it->Path;
    for (const auto& p : Processes::Snapshot(false)) EXPECT_FALSE(p.Path);
    const Started process = Start(ProgramPath(L"proctree"), L"--sleep -1");
    const uint32_t child = process.Pid;
    const auto list = Processes::Snapshot(false);
    const auto started = std::find_if(list.begin(), list.end(), [&](const ProcInfo& p) { return p.Pid == child; });
    ASSERT_NE(started, list.end());
    EXPECT_EQ(started->ParentPid, self);
    EXPECT_EQ(started->Name, L"proctree.exe");
    EndAll({child});
    EXPECT_FALSE(Processes::ImagePath(0x7FFFFFF0));
}

TEST(ProcessesBasics, KillRefusesSystemIdsAndItself) {
    for (uint32_t pid : {0u, 1u, 2u, 3u, 4u, static_cast<uint32_t>(::GetCurrentProcessId())})
        EXPECT_FALSE(Processes::Kill(pid)) << pid;
    const Started process = Start(ProgramPath(L"proctree"), L"--sleep -1");
    EXPECT_TRUE(Processes::Kill(process.Pid));
    EXPECT_TRUE(Fixture::Ends(process.Process.get()));
}

class ProcessesKillUnder : public testing::Test {
protected:
    // A copy of the test program under `folder`, named `name`, started and left running.
    uint32_t Launch(const std::wstring& folder, const std::wstring& name) {
        ::CreateDirectoryW(folder.c_str(), nullptr);
        const std::wstring exe = PathUtil::Combine(folder, name);
        if (!::CopyFileW(ProgramPath(L"proctree").c_str(), exe.c_str(), FALSE)) throw std::runtime_error("copy failed");
        Started started = Start(exe, L"--sleep -1");
        handles_.push_back(std::move(started.Process));
        pids_.push_back(started.Pid);
        return started.Pid;
    }
    void TearDown() override {
        EndAll(pids_);
        for (uint32_t pid : pids_) (void)Ends(pid);
    }
    std::vector<UniqueHandle> handles_;
    std::vector<uint32_t> pids_;
};

TEST_F(ProcessesKillUnder, EndsTheVendorsProgramsButNeverCriticalNamesOrContainerFolders) {
    const std::wstring vendor = PathUtil::Combine(PathUtil::ProgramFiles(), Fixture::UniqueName(L"VantorelVendor"));
    const uint32_t app = Launch(vendor, L"app.exe");
    const uint32_t host = Launch(vendor, L"svchost.exe");
    const uint32_t console = Launch(vendor, L"conhost.exe");

    // Program Files itself is a container: refused, nothing ends.
    EXPECT_TRUE(Processes::KillUnder({PathUtil::ProgramFiles()}, {}).empty());
    EXPECT_TRUE(IsRunning(app));

    const auto ended = Processes::KillUnder({vendor + L"\\"}, {});
    EXPECT_EQ(ended, (std::vector<std::wstring>{L"app.exe (" + Invariant::Integer(app) + L")"}));
    EXPECT_TRUE(Ends(app));
    EXPECT_TRUE(IsRunning(host));
    EXPECT_TRUE(IsRunning(console));
    Fixture::RemoveTree(vendor);
}

TEST_F(ProcessesKillUnder, FragmentsMatchAnywhereIgnoringCaseButNeverTheProgramItself) {
    TempFolder folder;
    const std::wstring sub = folder.MakeFolder(L"Vendor");
    const uint32_t app = Launch(sub, L"tool.exe");
    // The test executable's own path holds this fragment too.
    const auto ended = Processes::KillUnder({}, {L"\\VENDOR\\", L"", L"\\bin\\"});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], L"tool.exe (" + Invariant::Integer(app) + L")");
    EXPECT_TRUE(Ends(app));
}

TEST_F(ProcessesKillUnder, ProgramsUnderASparedFolderStayThoughAFragmentNamesThem) {
    TempFolder folder;
    const std::wstring leaving = folder.MakeFolder(L"Vendor\\Trial");
    const std::wstring staying = folder.MakeFolder(L"Vendor\\Browser");
    const uint32_t trial = Launch(leaving, L"trial.exe");
    const uint32_t browser = Launch(staying, L"browser.exe");
    const auto ended = Processes::KillUnder({}, {L"\\Vendor\\"}, {staying});
    ASSERT_EQ(ended.size(), 1u);
    EXPECT_EQ(ended[0], L"trial.exe (" + Invariant::Integer(trial) + L")");
    EXPECT_TRUE(Ends(trial));
    EXPECT_TRUE(IsRunning(browser));
}

TEST(ProcessesRun, CapturesBothStreamsAsCrLfLinesWithTheExitCode) {
    const auto result =
        Processes::Run(ProgramPath(L"proctree"), L"--out one --err two --out \"three four\" --exit 7", Fixture::PatienceMs(),
                       false);
    EXPECT_EQ(result.ExitCode, 7);
    EXPECT_FALSE(result.TimedOut);
    auto lines = Lines(result.Output);
    std::sort(lines.begin(), lines.end());
    EXPECT_EQ(lines, (std::vector<std::wstring>{L"one", L"three four", L"two"}));
}

TEST(ProcessesRun, DecodesUtf8Output) {
    const std::wstring text = L"\u0111\u01B0\u1EDDng \u00E9 \u4E2D";
    const auto result = Processes::Run(ProgramPath(L"proctree"), L"--out \"" + text + L"\"", Fixture::PatienceMs(), true);
    EXPECT_EQ(result.Output, text + L"\r\n");
    EXPECT_EQ(result.ExitCode, 0);
}

TEST(ProcessesRun, RunsInTheSystemFolderWithoutInput) {
    const std::wstring cmd = PathUtil::Combine(PathUtil::System32(), L"cmd.exe");
    const auto folder = Processes::Run(cmd, L"/c cd", Fixture::PatienceMs(), false);
    EXPECT_TRUE(Text::IEquals(Text::Trim(folder.Output), PathUtil::System32())) << folder.Output;
    // A question finds the end of input instead of waiting for an answer.
    const auto asked = Processes::Run(cmd, L"/c set /p answer=Continue? & echo done", Fixture::PatienceMs(), false);
    EXPECT_FALSE(asked.TimedOut);
    EXPECT_NE(asked.Output.find(L"done"), std::wstring::npos) << asked.Output;
}

TEST(ProcessesRun, ANameWithoutItsFolderIsNeverLookedFor) {
    // Windows would look for these in the program's own folder first.
    for (const std::wstring name : {L"cmd.exe", L"cmd", L"System32\\cmd.exe", L".\\cmd.exe", L"\\Windows\\cmd.exe"}) {
        SCOPED_TRACE(name);
        const auto result = Processes::Run(name, L"/c exit 3", Fixture::PatienceMs(), false);
        EXPECT_EQ(result.ExitCode, -1);
        EXPECT_EQ(result.Output, L"Not started: " + name + L" is not a full path.");
        Processes::StreamResult streamed;
        const auto error = Processes::Stream(name, L"/c exit 3", {}, [](std::wstring) {}, streamed);
        EXPECT_EQ(error, L"Not started: " + name + L" is not a full path.");
        EXPECT_FALSE(streamed.Started);
    }
}

TEST(ProcessesRun, MissingProgramGivesTheStartErrorAndNoExitCode) {
    TempFolder folder;
    const std::wstring missing = folder / L"missing-tool.exe";
    const auto result = Processes::Run(missing, L"/x", Fixture::PatienceMs(), false);
    EXPECT_EQ(result.ExitCode, -1);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_NE(result.Output.find(missing), std::wstring::npos) << result.Output;
    EXPECT_NE(result.Output.find(ErrorMessage(ERROR_FILE_NOT_FOUND)), std::wstring::npos) << result.Output;
}

TEST(ProcessesRun, TimeOutKillsTheWholeTree) {
    TempFolder folder;
    const std::wstring pidFile = folder / L"pids.txt";
    // The time-out is reached only once the whole tree runs.
    const Processes::WaitFunction treeFirst = [&](DWORD count, const HANDLE* handles, DWORD milliseconds) {
        (void)ReadPids(pidFile, 3);
        return ::WaitForMultipleObjects(count, handles, FALSE, milliseconds);
    };
    const auto result = Processes::Run(ProgramPath(L"proctree"),
                                       L"--children 2 --sleep -1 --out gen{g} --pidfile \"" + pidFile + L"\"", 3000, false,
                                       treeFirst);
    EXPECT_TRUE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, -1);
    EXPECT_NE(result.Output.find(L"gen0\r\n"), std::wstring::npos) << result.Output;
    const auto pids = ReadPids(pidFile, 3);
    ASSERT_EQ(pids.size(), 3u);
    for (uint32_t pid : pids) EXPECT_TRUE(Ends(pid)) << pid;
    EndAll(pids);
}

TEST(ProcessesRun, DescendantThatKeepsThePipeOpenDoesNotHoldTheCaller) {
    TempFolder folder;
    const std::wstring pidFile = folder / L"pids.txt";
    // The tool prints, starts a child that shares its output and lives on, and ends once the
    // child has printed too.
    const std::wstring printed = folder / L"printed";
    const auto result = Processes::Run(ProgramPath(L"proctree"),
                                       L"--children 1 --out gen{g} --touch \"" + printed + L"{g}\" --wait \"" + printed +
                                           L"1\" --sleep 0,-1 --exit 3 --pidfile \"" + pidFile + L"\"",
                                       Fixture::PatienceMs(), false);
    const auto pids = ReadPids(pidFile, 2);
    ASSERT_EQ(pids.size(), 2u);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_EQ(result.ExitCode, 3);
    EXPECT_NE(result.Output.find(L"gen0\r\n"), std::wstring::npos) << result.Output;
    EXPECT_NE(result.Output.find(L"gen1\r\n"), std::wstring::npos) << result.Output;
    // Run came back while the child still held the pipe, and left the child alone.
    EXPECT_TRUE(IsRunning(pids[1]));
    EndAll(pids);
}

TEST(ProcessesRun, OutputPastTheLimitKeepsItsEndAndSaysSo) {
    // 50,000 lines of 100 characters: more than the limit.
    const auto result = Processes::Run(ProgramPath(L"proctree"), L"--bulk 50000", Fixture::PatienceMs(), false);
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_TRUE(result.OutputCut);
    EXPECT_LE(result.Output.size(), Processes::MaxOutputChars + 100);
    EXPECT_TRUE(result.Output.starts_with(L"(output cut: the first ")) << result.Output.substr(0, 100);
    const size_t firstKept = result.Output.find(L"\r\n") + 2;
    EXPECT_TRUE(result.Output.substr(firstKept).starts_with(L"bulk ")) << result.Output.substr(firstKept, 100);
    EXPECT_NE(result.Output.find(L"bulk 49999 "), std::wstring::npos);

    const auto small = Processes::Run(ProgramPath(L"proctree"), L"--bulk 10", Fixture::PatienceMs(), false);
    EXPECT_FALSE(small.OutputCut);
    EXPECT_TRUE(small.Output.starts_with(L"bulk 0 "));
}

TEST(ProcessesRun, FailedWaitEndsTheToolWithItsTree) {
    TempFolder folder;
    const std::wstring pidFile = folder / L"pids.txt";
    // The wait fails once the tool and its child both run; Windows' own wait fails only on a
    // broken handle, so the failure is given here.
    const Processes::WaitFunction failing = [&](DWORD, const HANDLE*, DWORD) -> DWORD {
        (void)ReadPids(pidFile, 2);
        ::SetLastError(ERROR_INVALID_HANDLE);
        return WAIT_FAILED;
    };
    const auto result = Processes::Run(ProgramPath(L"proctree"), L"--children 1 --sleep -1 --pidfile \"" + pidFile + L"\"",
                                       Fixture::PatienceMs(), false, failing);
    EXPECT_EQ(result.ExitCode, -1);
    EXPECT_FALSE(result.TimedOut);
    EXPECT_NE(result.Output.find(L"It was ended with everything it started."), std::wstring::npos) << result.Output;
    const auto pids = ReadPids(pidFile, 2);
    ASSERT_EQ(pids.size(), 2u);
    for (uint32_t pid : pids) EXPECT_TRUE(Ends(pid)) << pid;
    EndAll(pids);
}

TEST(ProcessesPowerShell, EncodesTheScriptWithItsPrefixAndReadsUtf8) {
    const std::wstring folder =
        PathUtil::Combine(PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell"), L"v1.0");
    ::CreateDirectoryW(PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell").c_str(), nullptr);
    ::CreateDirectoryW(folder.c_str(), nullptr);
    Fixture::ToolRecorder powershell(L"powershell", folder);
    EXPECT_TRUE(Text::IEquals(powershell.ToolPath(), Processes::PowerShellExe()));
    powershell.Answer(0, "\xEF\xBB\xBF\xC4\x91\xC6\xB0\xE1\xBB\x9Dng OK\r\n");

    const std::wstring script = L"Get-AppxPackage | % { $_.Name }; '\u00E9'";
    const auto result = Processes::PowerShell(script, Fixture::PatienceMs());
    EXPECT_EQ(result.ExitCode, 0);
    EXPECT_EQ(result.Output, L"\u0111\u01B0\u1EDDng OK\r\n");
    const std::wstring full = L"[Console]::OutputEncoding=[Text.Encoding]::UTF8; $ProgressPreference='SilentlyContinue'; "
                              L"$ErrorActionPreference='Continue'; " + script;
    const auto calls = powershell.Calls();
    ASSERT_EQ(calls.size(), 1u);
    EXPECT_EQ(calls[0], L"-NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand " +
                            Base64::Encode(Text::ToUtf16Le(full)));
}

TEST(ProcessesWaitForTree, WaitsForDescendantsThatOutliveTheirParent) {
    // The first process starts a copy and ends at once; the copy starts another and ends,
    // after a while or at once: then it lives and dies between two polls, and only the
    // last process, which names it as parent, is left to be found.
    for (const wchar_t* sleeps : {L"0,500,2500", L"0,0,2500"}) {
        TempFolder folder;
        const std::wstring pidFile = folder / L"pids.txt";
        Started root = Start(ProgramPath(L"proctree"),
                             L"--children 2 --sleep " + std::wstring(sleeps) + L" --pidfile \"" + pidFile + L"\"",
                             CREATE_SUSPENDED);
        // The tree starts growing only once the wait has taken its first look at the root.
        std::vector<std::wstring> progress;
        Processes::WaitForTree(root.Pid, {}, [&](const std::wstring& text) {
            if (progress.empty()) ::ResumeThread(root.Thread.get());
            progress.push_back(text);
        });
        const auto pids = ReadPids(pidFile, 3);
        ASSERT_EQ(pids.size(), 3u) << sleeps;
        for (uint32_t p : pids) EXPECT_FALSE(IsRunning(p)) << p << L" with sleeps " << sleeps;
        ASSERT_FALSE(progress.empty());
        EXPECT_TRUE(progress.back().starts_with(L"proctree.exe")) << progress.back();
        EXPECT_NE(progress.back().find(L"  \u2022  "), std::wstring::npos);
        EndAll(pids);
    }
}

TEST(ProcessesWaitForTree, StopDuringThePauseReturnsWithoutWaitingForTheTree) {
    const Started root = Start(ProgramPath(L"proctree"), L"--sleep -1");
    const uint32_t pid = root.Pid;
    std::stop_source stop;
    std::atomic<int> polls{0};
    // The stop comes with the first report, before the pause that follows it.
    std::thread waiter([&] {
        Processes::WaitForTree(pid, stop.get_token(), [&](const std::wstring&) {
            ++polls;
            stop.request_stop();
        });
    });
    waiter.join();
    EXPECT_TRUE(IsRunning(pid));
    EXPECT_EQ(polls, 1);
    EndAll({pid});
}

TEST(ProcessesWaitForTree, EndedProcessCompletesAfterOneSnapshot) {
    uint32_t pid = 0;
    {
        const Started root = Start(ProgramPath(L"proctree"), L"--sleep 0");
        pid = root.Pid;
        ASSERT_TRUE(Fixture::Ends(root.Process.get()));
    }
    int calls = 0;
    Processes::WaitForTree(pid, {}, [&](const std::wstring&) { ++calls; });
    EXPECT_EQ(calls, 0);
}

TEST(ProcessesShell, TellsProgramsFromDocumentsAndAddresses) {
    for (const wchar_t* target : {L"https://example.com/?q=a:b", L"mailto:someone@example.com", L"C:\\Docs\\readme.txt",
                                  L"C:\\Docs", L"C:\\Docs\\file.exe.pdf", L"ms-settings:storagesense"})
        EXPECT_TRUE(Processes::OpensAsDesktopUser(target)) << target;
    for (const wchar_t* target : {L"C:\\Windows\\System32\\rstrui.exe", L"C:\\x\\services.MSC", L"cleanmgr.exe",
                                  L"C:\\a.b\\run.cmd", L"C:\\x\\desk.cpl"})
        EXPECT_FALSE(Processes::OpensAsDesktopUser(target)) << target;
}

TEST(ProcessesShell, ExplorerSelectsFilesAndOpensFolders) {
    TempFolder folder;
    const std::wstring file = folder.Write(L"a b.txt");
    EXPECT_EQ(Processes::ExplorerArguments(folder.Path()), L"\"" + folder.Path() + L"\"");
    EXPECT_EQ(Processes::ExplorerArguments(file), L"/select,\"" + file + L"\"");
    EXPECT_FALSE(Processes::ExplorerArguments(folder / L"missing.txt"));

    auto explorers = [] {
        int n = 0;
        for (const auto& p : Processes::Snapshot(false)) n += Text::IEquals(p.Name, L"explorer.exe");
        return n;
    };
    const int before = explorers();
    Processes::ShowInExplorer(folder / L"missing.txt");
    ::Sleep(500);  // time for a start that must not come
    EXPECT_EQ(explorers(), before);
}

// A document of a type registered for the test, whose handler leaves "<document>.opened".
class MarkingDocument {
public:
    explicit MarkingDocument(const TempFolder& folder)
        : extension_(L"." + Fixture::UniqueName(L"vtdoc")),
          type_(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\" + extension_)),
          handler_(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\VantorelTests" + extension_)) {
        Fixture::SetRegistryString(type_.Loc(), L"", L"VantorelTests" + extension_);
        Fixture::SetRegistryString(handler_.Loc().Child(L"shell\\open\\command"), L"",
                                   L"\"" + ProgramPath(L"proctree") + L"\" --touch \"%1.opened\"");
        path_ = folder.Write(L"notes" + extension_, "text");
    }
    [[nodiscard]] const std::wstring& Path() const { return path_; }
    [[nodiscard]] bool Opened() const { return Fixture::Exists(path_ + L".opened"); }

private:
    std::wstring extension_;
    Fixture::TempKey type_, handler_;
    std::wstring path_;
};

TEST(ProcessesShell, OpensProgramsAndDocumentsThroughTheShell) {
    TempFolder folder;
    const std::wstring marker = folder / L"program.ran";
    const auto program = Processes::OpenShell(ProgramPath(L"proctree"), L"--touch \"" + marker + L"\"");
    EXPECT_EQ(program.Error, std::nullopt);
    ASSERT_TRUE(program.Process);
    EXPECT_TRUE(Fixture::Ends(program.Process.get()));
    EXPECT_TRUE(Fixture::Exists(marker));

    const MarkingDocument document(folder);
    const auto opened = Processes::OpenShell(document.Path());
    EXPECT_EQ(opened.Error, std::nullopt);
    EXPECT_TRUE(Fixture::WaitUntil([&] { return document.Opened(); }));
}

TEST(ProcessesShell, DocumentsAndAddressesOpenOnlyAsTheDesktopUser) {
    TempFolder folder;
    const MarkingDocument marking(folder);  // an elevated start would run its handler
    const std::wstring& document = marking.Path();
    const std::wstring program = ProgramPath(L"proctree"), ran = folder / L"program.ran";

    for (const bool desktopOpens : {false, true}) {
        for (const std::wstring& target : {document, folder.Path(), std::wstring(L"https://example.com/?q=a:b"),
                                           std::wstring(L"mailto:someone@example.com"), program}) {
            const bool isProgram = target == program;
            std::vector<std::wstring> asked;
            const std::wstring arguments = isProgram ? L"--touch \"" + ran + L"\"" : L"";
            const auto result = Processes::OpenShell(target, arguments,
                                                     [&](const std::wstring& file, std::wstring_view arguments) {
                                                         asked.push_back(file + L"|" + std::wstring(arguments));
                                                         return desktopOpens;
                                                     });
            const std::string context = Text::ToUtf8(target) + (desktopOpens ? " (desktop opens)" : " (desktop fails)");
            if (isProgram) {
                // A program the user asked to run keeps the administrator's rights.
                EXPECT_TRUE(asked.empty()) << context;
                EXPECT_EQ(result.Error, std::nullopt) << context;
                ASSERT_TRUE(result.Process) << context;
                EXPECT_TRUE(Fixture::Ends(result.Process.get()));
                EXPECT_TRUE(Fixture::Exists(ran)) << context;
                ::DeleteFileW(ran.c_str());
                continue;
            }
            EXPECT_EQ(asked, std::vector<std::wstring>{target + L"|"}) << context;
            EXPECT_FALSE(result.Process) << context;
            if (desktopOpens) {
                EXPECT_EQ(result.Error, std::nullopt) << context;
            } else {
                ASSERT_TRUE(result.Error) << context;
                EXPECT_NE(result.Error->find(target), std::wstring::npos) << Text::ToUtf8(*result.Error);
            }
        }
    }
    EXPECT_FALSE(marking.Opened());
}

TEST(ProcessesShell, BareProgramNamesAreNeverLookedUp) {
    // The shell would find the program in the current folder and start it as administrator.
    TempFolder folder;
    const std::wstring marker = folder / L"bare.ran";
    wchar_t previous[MAX_PATH];
    ::GetCurrentDirectoryW(MAX_PATH, previous);
    ASSERT_TRUE(::SetCurrentDirectoryW((Fixture::TestBinFolder() + L"\\programs").c_str()));
    for (const wchar_t* name : {L"proctree.exe", L"proctree", L"programs\\..\\proctree.exe", L".\\proctree.exe"}) {
        const auto result = Processes::OpenShell(name, L"--touch \"" + marker + L"\"");
        EXPECT_TRUE(result.Error) << name;
        EXPECT_FALSE(result.Process) << name;
        if (result.Process) (void)Fixture::Ends(result.Process.get());
    }
    ::SetCurrentDirectoryW(previous);
    EXPECT_FALSE(Fixture::Exists(marker));
}

TEST(ProcessesShell, RegistryEditorOpensAtTheKey) {
    const RegLoc key(RegHive::Users, L"S-1-5-21-1-2-3-1001\\Software\\Vendor");
    EXPECT_EQ(Processes::RegeditLastKey(key), L"Computer\\HKEY_USERS\\S-1-5-21-1-2-3-1001\\Software\\Vendor");
    EXPECT_EQ(Processes::RegeditLastKey(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Vendor")),
              L"Computer\\HKEY_LOCAL_MACHINE\\SOFTWARE\\Vendor");

    auto editor = Processes::OpenRegedit(key);
    UniqueKey applet;
    ASSERT_EQ(::RegOpenKeyExW(HKEY_CURRENT_USER, L"Software\\Microsoft\\Windows\\CurrentVersion\\Applets\\Regedit", 0,
                              KEY_READ | KEY_WOW64_64KEY, applet.put()),
              ERROR_SUCCESS);
    EXPECT_EQ(Reg::GetString(applet.get(), L"LastKey"), Processes::RegeditLastKey(key));
    if (editor) ::TerminateProcess(editor.get(), 0);
}

}  // namespace
}  // namespace Vantorel::Core
