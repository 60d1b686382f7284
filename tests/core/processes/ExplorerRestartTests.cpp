// Restarting Explorer in the test prefix: the shells of this session (stand-ins named
// explorer.exe, and Wine's own) are ended, and the Windows folder's explorer.exe (a recorder
// here) is started again. Its own suite: it ends the prefix's Explorer.
#include "core/processes/ExplorerRestart.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "support/Fixtures.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::ToolRecorder;

// The starts of the new shell, which runs on its own after the restart returned: waits for the
// first.
size_t PlainStarts(const ToolRecorder& recorder) {
    size_t plain = 0;
    (void)Fixture::WaitUntil([&] {
        const auto calls = recorder.Calls();
        plain = static_cast<size_t>(std::count(calls.begin(), calls.end(), std::wstring()));
        return plain > 0;
    });
    return plain;
}

// Shells that run: stand-ins named explorer.exe, and the Windows folder's Explorer a recorder.
struct RunningShells {
    TempFolder temp;
    std::wstring standIn = temp / L"explorer.exe";
    ToolRecorder explorer{L"explorer", PathUtil::Windows()};

    RunningShells() {
        EXPECT_TRUE(::CopyFileW(Fixture::ProgramPath(L"proctree").c_str(), standIn.c_str(), FALSE));
        explorer.Answer(0);
    }
    [[nodiscard]] UniqueHandle Start() const { return Fixture::StartProgram(standIn, L"--sleep -1"); }
};

TEST(ExplorerRestart, EndsTheShellsAndStartsOneAgain) {
    RunningShells shells;
    const auto first = shells.Start();
    const auto second = shells.Start();

    EXPECT_EQ(ExplorerRestart::Run(), std::nullopt);

    EXPECT_TRUE(Fixture::Ends(first.get()));
    EXPECT_TRUE(Fixture::Ends(second.get()));
    EXPECT_EQ(PlainStarts(shells.explorer), 1u);
}

// After a locker was closed: a new shell is started, and the shells that still run are left.
TEST(ExplorerRestart, StartNewStartsTheWindowsFoldersExplorerAndEndsNothing) {
    RunningShells shells;
    const auto running = shells.Start();

    EXPECT_EQ(ExplorerRestart::StartNew(), std::nullopt);

    EXPECT_EQ(PlainStarts(shells.explorer), 1u);
    EXPECT_EQ(::WaitForSingleObject(running.get(), 0), static_cast<DWORD>(WAIT_TIMEOUT));
    ::TerminateProcess(running.get(), 0);
}

}  // namespace
}  // namespace Vantorel::Core
