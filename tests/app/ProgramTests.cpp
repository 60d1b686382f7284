#include "app/Program.h"
#include "core/base/AppLog.h"
#include "core/base/Settings.h"
#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace Vantorel {
namespace {

using Core::UniqueHandle;

struct Box {
    std::wstring Text, Caption;
    unsigned Type;
};

// Every call Main makes outside itself, recorded.
struct StartRecorder {
    bool Admin = true;
    bool SafeModeBoot = false;
    bool Restored = false;
    std::function<void()> Ui = [] {};
    std::vector<Box> Boxes;
    int UiRuns = 0;

    Program::Hooks Hooks() {
        Program::Hooks hooks;
        hooks.Elevation = {[this] { return Admin; }, [] { return std::wstring(L"C:\\V\\Vantorel.exe"); },
                           [](const std::wstring&, const std::wstring&, const std::wstring&) -> DWORD { return 0; },
                           [this](const std::wstring& t) { Boxes.push_back({t, L"Vantorel", MB_ICONWARNING}); }};
        hooks.MessageBox = [this](const std::wstring& t, const std::wstring& c, unsigned type) {
            Boxes.push_back({t, c, type});
        };
        hooks.RestoreNormalBootIfOurs = [this] { return Restored; };
        hooks.IsSafeModeBoot = [this] { return SafeModeBoot; };
        hooks.RunUi = [this](const std::vector<std::wstring>&) {
            ++UiRuns;
            Ui();
        };
        return hooks;
    }
};

std::wstring LogText() {
    const std::string bytes = Fixture::ReadBytes(Core::AppLog::CurrentFile());
    return Core::Text::FromUtf8(bytes.size() >= 3 ? bytes.substr(3) : bytes);
}

// Holds the instance mutex on another thread (a mutex is re-entrant for its owning thread).
class OtherInstance {
public:
    explicit OtherInstance(bool releaseOnExit = true) {
        holder_ = std::thread([this, releaseOnExit] {
            UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, Program::MutexName));
            ::WaitForSingleObject(mutex.get(), INFINITE);
            ::SetEvent(held_.get());
            if (!releaseOnExit) return;  // thread ends owning it: the mutex is abandoned
            ::WaitForSingleObject(stop_.get(), INFINITE);
            ::ReleaseMutex(mutex.get());
        });
        ::WaitForSingleObject(held_.get(), INFINITE);
    }
    ~OtherInstance() {
        ::SetEvent(stop_.get());
        holder_.join();
    }

private:
    UniqueHandle held_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    UniqueHandle stop_{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
    std::thread holder_;
};

bool MutexIsFree() {
    bool free = false;
    std::thread probe([&] {
        UniqueHandle mutex(::CreateMutexW(nullptr, FALSE, Program::MutexName));
        const DWORD wait = ::WaitForSingleObject(mutex.get(), 0);
        free = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
        if (free) ::ReleaseMutex(mutex.get());
    });
    probe.join();
    return free;
}

TEST(ProgramMain, NormalRunLogsTheStartLineAndReleasesTheLock) {
    Fixture::RemoveTree(Core::AppLog::Folder());
    StartRecorder r;
    std::wstring logAtUiStart;
    r.Ui = [&] { logAtUiStart = LogText(); };
    EXPECT_EQ(Program::Main({L"--safe-mode"}, r.Hooks()), 0);
    EXPECT_EQ(r.UiRuns, 1);
    EXPECT_TRUE(r.Boxes.empty());
    EXPECT_NE(logAtUiStart.find(L"  Start x64 build, OS Microsoft Windows NT "), std::wstring::npos) << logAtUiStart;
    EXPECT_EQ(logAtUiStart.find(L"Safe Mode"), std::wstring::npos);
    EXPECT_TRUE(MutexIsFree());
}

TEST(ProgramMain, SafeModeBootIsNamedInTheStartLine) {
    Fixture::RemoveTree(Core::AppLog::Folder());
    StartRecorder r;
    r.SafeModeBoot = true;
    r.Restored = true;
    EXPECT_EQ(Program::Main({}, r.Hooks()), 0);
    EXPECT_TRUE(LogText().ends_with(L", Safe Mode\r\n")) << LogText();
    EXPECT_TRUE(Program::SafeModeRestored);
    Program::SafeModeRestored = false;
}

TEST(ProgramMain, StartLineFormat) {
    const std::wstring line = Program::StartLine(false);
    EXPECT_TRUE(line.starts_with(L"Start x64 build, OS Microsoft Windows NT ")) << line;
    EXPECT_EQ(std::count(line.begin(), line.end(), L'.'), 3);
    EXPECT_TRUE(Program::StartLine(true).ends_with(L", Safe Mode"));
}

TEST(ProgramMain, WithoutRightsNothingElseHappens) {
    Fixture::RemoveTree(Core::AppLog::Folder());
    StartRecorder r;
    r.Admin = false;
    EXPECT_EQ(Program::Main({}, r.Hooks()), 0);
    EXPECT_EQ(r.UiRuns, 0);
    EXPECT_FALSE(Fixture::Exists(Core::AppLog::CurrentFile()));
    EXPECT_TRUE(MutexIsFree());
}

TEST(ProgramMain, SecondInstanceIsRefused) {
    OtherInstance first;
    StartRecorder r;
    EXPECT_EQ(Program::Main({}, r.Hooks()), 0);
    EXPECT_EQ(r.UiRuns, 0);
    ASSERT_EQ(r.Boxes.size(), 1u);
    EXPECT_EQ(r.Boxes[0].Text, L"Vantorel is already running.\r\nVantorel \u0111ang \u0111\u01B0\u1EE3c m\u1EDF.");
    EXPECT_EQ(r.Boxes[0].Caption, L"Vantorel");
    EXPECT_EQ(r.Boxes[0].Type, static_cast<unsigned>(MB_ICONWARNING));
}

TEST(ProgramMain, AbandonedLockDoesNotBlockTheNextStart) {
    { OtherInstance died(false); }
    StartRecorder r;
    EXPECT_EQ(Program::Main({}, r.Hooks()), 0);
    EXPECT_EQ(r.UiRuns, 1);
    EXPECT_TRUE(r.Boxes.empty());
}

TEST(ProgramMain, FatalErrorShowsTheBoxExitsWithOneAndReleasesTheLock) {
    StartRecorder r;
    r.Ui = [] { throw std::runtime_error("main window failed"); };
    EXPECT_EQ(Program::Main({}, r.Hooks()), 1);
    ASSERT_EQ(r.Boxes.size(), 1u);
    EXPECT_EQ(r.Boxes[0].Caption, L"Vantorel \u2014 Fatal Error");
    EXPECT_EQ(r.Boxes[0].Type, static_cast<unsigned>(MB_ICONERROR));
    EXPECT_NE(r.Boxes[0].Text.find(L"main window failed"), std::wstring::npos);
    EXPECT_NE(r.Boxes[0].Text.find(L"runtime_error"), std::wstring::npos);
    EXPECT_TRUE(MutexIsFree());
}

// A change saved as the window closes reaches the disk before the program ends and lets the
// next instance in, even when the disk answers only then.
TEST(ProgramMain, TheLastSavedSettingsAreWrittenBeforeTheProgramEnds) {
    std::mutex lock;
    std::vector<std::string> written;
    std::atomic<bool> released{false};
    Core::Settings::SetFileWriter([&](const std::wstring&, const std::string& bytes) {
        // The disk answers once the program's end waits for it (or the test gives up on it).
        while (!Core::Settings::Finishing() && !released) std::this_thread::yield();
        std::lock_guard guard(lock);
        written.push_back(bytes);
    });
    StartRecorder r;
    r.Ui = [] {
        Core::Settings::IsDark = false;
        Core::Settings::Save();
    };
    EXPECT_EQ(Program::Main({}, r.Hooks()), 0);
    std::vector<std::string> atTheEnd;
    {
        std::lock_guard guard(lock);
        atTheEnd = written;
    }
    released = true;
    EXPECT_TRUE(Core::Settings::FinishSaving(std::chrono::minutes(1)));
    Core::Settings::SetFileWriter(nullptr);
    Core::Settings::ResetToDefaults();
    ASSERT_EQ(atTheEnd.size(), 1u) << "the program ended before its settings were written";
    EXPECT_NE(atTheEnd[0].find("Style=light\r\n"), std::string::npos) << atTheEnd[0];
}

TEST(ProgramMain, RealSecondProcessEndsWithZeroAndWritesNothing) {
    Fixture::RemoveTree(Core::AppLog::Folder());
    OtherInstance first;
    const std::wstring exe = Fixture::TestBinFolder() + L"\\Vantorel.exe";
    STARTUPINFOW startup{sizeof(startup)};
    PROCESS_INFORMATION info{};
    std::wstring command = L"\"" + exe + L"\"";
    ASSERT_TRUE(::CreateProcessW(exe.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                                 &info));
    UniqueHandle process(info.hProcess), thread(info.hThread);
    ASSERT_TRUE(Fixture::Ends(process.get()));
    DWORD code = 99;
    ::GetExitCodeProcess(process.get(), &code);
    EXPECT_EQ(code, 0u);
    EXPECT_FALSE(Fixture::Exists(Core::AppLog::CurrentFile()));
}

}  // namespace
}  // namespace Vantorel
