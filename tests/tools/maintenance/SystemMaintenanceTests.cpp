// The maintenance commands against recorders that stand in for the Windows tools in the test
// prefix: output in UTF-16, in the console code page and in UTF-8, output that comes slowly,
// a descendant that keeps the output open, and stopping a run.
#include "tools/maintenance/SystemMaintenance.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::ToolRecorder;
using Lines = std::vector<std::wstring>;

std::string Utf16(std::wstring_view text) { return Text::ToUtf16Le(text); }

// A process that the run started and that must be gone once the run is over.
UniqueHandle OpenListed(const std::wstring& pidFile) {
    const std::string text = Fixture::ReadBytes(pidFile);
    return UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(std::stoul(text))));
}

std::wstring HoldingChild(const std::wstring& pidFile) {
    return L"\"" + Fixture::ProgramPath(L"proctree") + L"\" --sleep -1 --pidfile \"" + pidFile + L"\"";
}

TEST(SystemMaintenance, SfcWritesUtf16AndBlankLinesAreDropped) {
    ToolRecorder sfc(L"sfc");
    sfc.Answer(0, Utf16(L"\r\nBeginning system scan.  \r\n\r\n   \r\nV\u00E9rification 100% complete.\r\n"));
    Lines lines;
    EXPECT_EQ(SystemMaintenance::RunSfc([&](const std::wstring& line) { lines.push_back(line); }, {}), 0);
    EXPECT_EQ(lines, (Lines{L"Beginning system scan.", L"V\u00E9rification 100% complete."}));
    EXPECT_EQ(sfc.Calls(), Lines{L"/scannow"});
}

TEST(SystemMaintenance, DismInTheConsoleCodePageLineByLineAsItComes) {
    TempFolder temp;
    const std::wstring go = temp / L"go", more = temp / L"more";
    ToolRecorder dism(L"Dism");
    // Each part comes only once the line before it has reached the caller: a runner that kept
    // the output until the end would see "(waited in vain)".
    dism.Answer(87, "Deployment Image Servicing and Management tool\r\n" + ToolRecorder::WaitFor(go) +
                        "[==   10.0%   ]\r[=====   50.0%   ]\r" + ToolRecorder::WaitFor(more) + "Op\x82ration r\x82ussie.\r\n");
    Lines lines;
    const int32_t code = SystemMaintenance::RunDismRestoreHealth(
        [&](const std::wstring& line) {
            lines.push_back(line);
            if (lines.size() == 1) Fixture::WriteBytes(go, "");
            if (lines.size() == 3) Fixture::WriteBytes(more, "");
        },
        {});
    EXPECT_EQ(code, 87);  // exit codes are handed on as they are
    EXPECT_EQ(lines, (Lines{L"Deployment Image Servicing and Management tool", L"[==   10.0%   ]", L"[=====   50.0%   ]",
                            L"Op\u00E9ration r\u00E9ussie."}));
    EXPECT_EQ(dism.Calls(), Lines{L"/Online /Cleanup-Image /RestoreHealth"});
}

TEST(SystemMaintenance, StoppingEndsTheToolAndWhatItStarted) {
    TempFolder temp;
    const std::wstring pidFile = temp / L"child.pid";
    ToolRecorder dism(L"Dism");
    dism.Answer(0, ToolRecorder::StartChild(HoldingChild(pidFile)) + ToolRecorder::WaitFor(pidFile) + "Working\r\n" +
                       ToolRecorder::WaitFor(temp / L"never") + "never\r\n");
    std::stop_source stop;
    Lines lines;
    EXPECT_THROW((void)SystemMaintenance::RunDismRestoreHealth(
                     [&](const std::wstring& line) {
                         lines.push_back(line);
                         stop.request_stop();
                     },
                     stop.get_token()),
                 Cancelled);
    EXPECT_EQ(lines, Lines{L"Working"});
    const auto child = OpenListed(pidFile);
    ASSERT_TRUE(child);
    EXPECT_TRUE(Fixture::Ends(child.get()));

    // Stopped before the call: nothing is started.
    ToolRecorder netsh(L"netsh");
    EXPECT_THROW((void)SystemMaintenance::ResetWinsock({}, stop.get_token()), Cancelled);
    EXPECT_TRUE(netsh.Calls().empty());
}

TEST(SystemMaintenance, ADescendantHoldingTheOutputDoesNotHoldTheRun) {
    TempFolder temp;
    const std::wstring pidFile = temp / L"child.pid";
    ToolRecorder ipconfig(L"ipconfig");
    ipconfig.Answer(0, ToolRecorder::StartChild(HoldingChild(pidFile)) + ToolRecorder::WaitFor(pidFile) +
                           "Windows IP Configuration\r\n\r\nSuccessfully flushed the DNS Resolver Cache.\r\n");
    Lines lines;
    EXPECT_EQ(SystemMaintenance::FlushDns([&](const std::wstring& line) { lines.push_back(line); }, {}), 0);
    EXPECT_EQ(lines, (Lines{L"Windows IP Configuration", L"Successfully flushed the DNS Resolver Cache."}));
    EXPECT_EQ(ipconfig.Calls(), Lines{L"/flushdns"});
    const auto child = OpenListed(pidFile);
    ASSERT_TRUE(child);
    EXPECT_TRUE(Fixture::Ends(child.get()));
}

TEST(SystemMaintenance, TrimScriptThroughPowerShellInUtf8) {
    ToolRecorder powershell(L"powershell", PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell\\v1.0"));
    powershell.Answer(0, "No SSD physical disks detected.\r\n\xC4\x90\xC3\xA3 xong\r\n");
    Lines lines;
    EXPECT_EQ(SystemMaintenance::RunSsdTrim([&](const std::wstring& line) { lines.push_back(line); }, {}), 0);
    EXPECT_EQ(lines, (Lines{L"No SSD physical disks detected.", L"\u0110\u00E3 xong"}));
    ASSERT_EQ(powershell.Scripts().size(), 1u);
    const std::wstring script = powershell.Scripts()[0];
    EXPECT_EQ(script.size(), 691u);
    EXPECT_TRUE(script.starts_with(L"[Console]::OutputEncoding=[Text.Encoding]::UTF8; $ProgressPreference='SilentlyContinue'; "
                                   L"$ErrorActionPreference='Continue'; $ssds = @(Get-PhysicalDisk"));
    EXPECT_TRUE(script.ends_with(L"-ReTrim -Verbose 4>&1 | ForEach-Object { Write-Output $_.ToString() } }"));
    EXPECT_TRUE(powershell.Calls()[0].starts_with(L"-NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand "));
}

TEST(SystemMaintenance, WinsockResetAndAToolThatCannotStart) {
    ToolRecorder netsh(L"netsh");
    netsh.Answer(1, "The requested operation requires elevation.\r\n");
    Lines lines;
    EXPECT_EQ(SystemMaintenance::ResetWinsock([&](const std::wstring& line) { lines.push_back(line); }, {}), 1);
    EXPECT_EQ(lines, Lines{L"The requested operation requires elevation."});
    EXPECT_EQ(netsh.Calls(), Lines{L"winsock reset"});

    EXPECT_THROW((void)SystemMaintenance::RunStreaming(L"C:\\Nowhere\\missing.exe", L"", {}, {},
                                                       Processes::OutputEncoding::ConsoleCodePage),
                 std::runtime_error);
}

}  // namespace
}  // namespace Vantorel::Core
