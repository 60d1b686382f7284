// The storage-area actions on real folders, services and stand-in tools of the test prefix.
#include "app/L.h"
#include "core/base/AppLog.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/files/Unlocker.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/SwappedFolder.h"
#include "support/TestService.h"
#include "support/Wait.h"
#include "tools/spaces/SystemSpaces.h"

#include <gtest/gtest.h>

#include <memory>
#include <mutex>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::TestService;
using Fixture::ToolRecorder;

// Every activity-log line written while it lives.
class LogLines {
public:
    LogLines()
        : subscription_(AppLog::Line().Subscribe([this](const std::wstring& line) {
              const std::lock_guard guard(lock_);
              lines_.push_back(line);
          })) {}
    [[nodiscard]] std::vector<std::wstring> Containing(std::wstring_view part) const {
        const std::lock_guard guard(lock_);
        std::vector<std::wstring> found;
        for (const auto& line : lines_) {
            if (line.find(part) != std::wstring::npos) found.push_back(line);
        }
        return found;
    }

private:
    mutable std::mutex lock_;
    std::vector<std::wstring> lines_;
    Subscription subscription_;
};

// Keeps a file open without delete sharing, as a program holds a file it works on.
UniqueFileHandle Hold(const std::wstring& file) {
    return UniqueFileHandle(::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
}

std::vector<std::wstring> EntriesOf(const std::wstring& folder) {
    std::vector<std::wstring> names;
    WIN32_FIND_DATAW data;
    UniqueFindHandle find(::FindFirstFileW(Unlocker::Long(folder + L"\\*").c_str(), &data));
    if (!find) return names;
    do {
        const std::wstring name = data.cFileName;
        if (name != L"." && name != L"..") names.push_back(name);
    } while (::FindNextFileW(find.get(), &data));
    return names;
}

TEST(SystemSpacesOnThisMachine, MatchUsesTheMachinesFolders) {
    const std::wstring windows = PathUtil::Windows();
    const auto temp = SystemSpaces::Match(windows + L"\\Temp\\setup.log", false);
    ASSERT_TRUE(temp);
    EXPECT_EQ(temp->Title, L"Temporary files");
    EXPECT_TRUE(Text::IEquals(temp->Path, *PathUtil::Normalize(windows + L"\\Temp")));
    const auto system = SystemSpaces::Match(PathUtil::System32() + L"\\kernel32.dll", false);
    ASSERT_TRUE(system);
    EXPECT_EQ(system->Title, L"Windows folder");
    EXPECT_EQ(system->Actions.at(0).Action, SpaceAction::DiskCleanup);
    EXPECT_EQ(SystemSpaces::Match(L"C:\\hiberfil.sys", false)->Title, L"Hibernation file");
    EXPECT_EQ(SystemSpaces::Match(PathUtil::ProgramData() + L"\\Package Cache", true)->Title, L"Installer package cache");
    EXPECT_EQ(SystemSpaces::Match(L"C:\\VantorelTests\\some\\file.txt", false), std::nullopt);
}

TEST(SystemSpacesEmptyFolder, DeletesTheContentAndKeepsTheFolder) {
    TempFolder root;
    root.Write(L"a.txt");
    const std::wstring readOnly = root.Write(L"sub\\read-only.txt");
    ::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY);
    root.Write(L"sub\\deeper\\b.txt");
    std::wstring deep = root.Path();
    while (deep.size() < 320) {
        deep += L"\\segment-of-a-long-path";
        ::CreateDirectoryW(Unlocker::Long(deep).c_str(), nullptr);
    }
    Fixture::WriteBytes(Unlocker::Long(deep + L"\\far.txt"), "far");
    LogLines log;

    EXPECT_EQ(SystemSpaces::Run(SpaceAction::EmptyFolder, root.Path()), std::nullopt);
    EXPECT_TRUE(Fixture::Exists(root.Path()));
    EXPECT_TRUE(EntriesOf(root.Path()).empty());
    EXPECT_EQ(log.Containing(L"Disk usage: emptied " + root.Path()).size(), 1u);
    EXPECT_TRUE(log.Containing(L"items in use").empty());
}

TEST(SystemSpacesEmptyFolder, LockedFilesAreSkippedAndCounted) {
    TempFolder root;
    const auto first = Hold(root.Write(L"busy1.log"));
    const auto second = Hold(root.Write(L"sub\\busy2.log"));
    ASSERT_TRUE(first && second);
    root.Write(L"free.txt");
    root.Write(L"sub\\free.txt");
    LogLines log;

    EXPECT_EQ(SystemSpaces::EmptyFolder(root.Path()), L"2 items are in use and were skipped.");
    EXPECT_EQ(log.Containing(L"Disk usage: emptied " + root.Path() + L", 2 items in use").size(), 1u);
    EXPECT_FALSE(Fixture::Exists(root / L"free.txt"));
    EXPECT_FALSE(Fixture::Exists(root / L"sub\\free.txt"));
    EXPECT_TRUE(Fixture::Exists(root / L"busy1.log"));
    EXPECT_TRUE(Fixture::Exists(root / L"sub\\busy2.log"));

    // The engine never translates: the page does (DiskNames::ActionOutcome, tested with it).
    const bool vi = L::Vi.exchange(true);
    const auto again = SystemSpaces::EmptyFolder(root.Path());
    L::Vi = vi;
    EXPECT_EQ(again, L"2 items are in use and were skipped.");
    EXPECT_EQ(SystemSpaces::InUseCount(*again), 2);
}

TEST(SystemSpacesEmptyFolder, NeverGoesThroughALink) {
    // Each test prefix holds C:\VantorelFixtures\links\box\folder-link, a host link to ..\target.
    const std::wstring links = L"C:\\VantorelFixtures\\links";
    const std::wstring box = links + L"\\box";
    ASSERT_TRUE(Fixture::Exists(box + L"\\folder-link")) << "the test prefix lacks its link fixture";
    Fixture::WriteBytes(box + L"\\a.txt", "a");
    ::CreateDirectoryW((box + L"\\sub").c_str(), nullptr);
    Fixture::WriteBytes(box + L"\\sub\\b.txt", "b");

    // Wine cannot remove a host link, so the link stays and counts as in use; on Windows it
    // goes as a link. Either way what it points to stays.
    const auto outcome = SystemSpaces::EmptyFolder(box);
    EXPECT_TRUE(outcome == std::nullopt || outcome == L"1 items are in use and were skipped.") << Text::ToUtf8(*outcome);
    EXPECT_EQ(Fixture::ReadBytes(links + L"\\target\\kept.txt"), "reached only through the link\n");
    EXPECT_FALSE(Fixture::Exists(box + L"\\a.txt"));
    EXPECT_FALSE(Fixture::Exists(box + L"\\sub"));

    // A folder that is itself a link is not emptied at all.
    EXPECT_EQ(SystemSpaces::EmptyFolder(box + L"\\folder-link"), L"the folder is a link; what it points to is not emptied");
    EXPECT_TRUE(Fixture::Exists(links + L"\\target\\kept.txt"));
}

TEST(SystemSpacesEmptyFolder, AFolderSwappedForAJunctionAfterItsListingIsNeverEntered) {
    const struct {
        const char* Name;
        const wchar_t* Trigger;  // the swap follows the listing that shows it
        const wchar_t* Swapped;
    } cases[] = {
        {"the listed sub-folder itself", L"sub", L"sub"},
        {"a folder above the entries listed", L"victim.txt", L"sub"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder root;
        const std::wstring victim = root.Write(L"sub\\deeper\\victim.txt", "must stay");
        const std::wstring other = root.Write(L"other.log");
        Fixture::SwappedFolder files(c.Swapped, c.Trigger);
        const auto outcome = SystemSpaces::EmptyFolder(root.Path(), files);
        ASSERT_TRUE(files.Swapped) << "the swap never happened";
        EXPECT_GT(files.LinkSeen, 0);  // the walk met the link...
        EXPECT_EQ(files.OpenedBelow, std::vector<std::wstring>{});  // ...and went no further
        EXPECT_EQ(Fixture::ReadBytes(victim), "must stay");
        EXPECT_FALSE(Fixture::Exists(other));
        EXPECT_EQ(outcome, L"1 items are in use and were skipped.");  // the stand-in link stays
    }
}

TEST(SystemSpacesEmptyFolder, OnlyAnAbsoluteFolderBelowADriveRoot) {
    TempFolder root;
    const std::wstring file = root.Write(L"plain.txt");
    for (const wchar_t* bad : {L"", L"relative\\folder", L"C:\\", L"C:", L"\\\\server\\share\\x"}) {
        const auto refused = SystemSpaces::EmptyFolder(bad);
        ASSERT_TRUE(refused) << Text::ToUtf8(bad);
        EXPECT_TRUE(refused->starts_with(L"not a folder that can be emptied")) << Text::ToUtf8(*refused);
    }
    EXPECT_EQ(SystemSpaces::EmptyFolder(root / L"missing"), std::nullopt);
    EXPECT_EQ(SystemSpaces::EmptyFolder(file), std::nullopt);
    EXPECT_TRUE(Fixture::Exists(file));
}

// The test service program's command line, keeping `held` open while it runs.
std::wstring ServiceHolding(const std::wstring& held) {
    return L"\"" + Fixture::ProgramPath(L"testservice") + L"\"" + (held.empty() ? L"" : L" --hold \"" + held + L"\"");
}

// A stand-in under the name of one of Windows' own services; the prefix's own registration
// of that name (Wine has some of them) goes first.
std::unique_ptr<TestService> StandIn(const std::wstring& name, const std::wstring& held = {}) {
    const UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (const UniqueServiceHandle existing(::OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS)); existing) {
        SERVICE_STATUS status{};
        ::ControlService(existing.get(), SERVICE_CONTROL_STOP, &status);
        EXPECT_TRUE(Fixture::WaitUntil([&] {
            return !::QueryServiceStatus(existing.get(), &status) || status.dwCurrentState == SERVICE_STOPPED;
        }));
        ::DeleteService(existing.get());
    }
    return std::make_unique<TestService>(name, ServiceHolding(held));
}

class UpdateCache : public testing::Test {
protected:
    void SetUp() override {
        download_ = PathUtil::Combine(PathUtil::Windows(), L"SoftwareDistribution\\Download");
        ::CreateDirectoryW(PathUtil::Combine(PathUtil::Windows(), L"SoftwareDistribution").c_str(), nullptr);
        ::CreateDirectoryW(download_.c_str(), nullptr);
        held_ = download_ + L"\\held-by-the-update-service.cab";
        Fixture::WriteBytes(held_, "update");
        Fixture::WriteBytes(download_ + L"\\other.cab", "update");
    }
    std::wstring download_, held_;
};

TEST_F(UpdateCache, StopsTheUpdateServicesAndStartsAgainThoseThatRan) {
    // The update service holds a download open while it runs.
    const auto update = StandIn(L"wuauserv", held_);
    const auto transfer = StandIn(L"bits");
    const auto orchestrator = StandIn(L"usosvc");
    update->StartAndAwaitRunning();
    orchestrator->StartAndAwaitRunning();
    if (HasFatalFailure()) return;

    EXPECT_EQ(SystemSpaces::Run(SpaceAction::EmptyFolder, download_), std::nullopt);
    EXPECT_TRUE(EntriesOf(download_).empty());
    EXPECT_TRUE(Fixture::Exists(download_));
    EXPECT_EQ(update->State(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(orchestrator->State(), static_cast<DWORD>(SERVICE_RUNNING));
    EXPECT_EQ(transfer->State(), static_cast<DWORD>(SERVICE_STOPPED));
}

TEST_F(UpdateCache, RefusedWhileWindowsInstallsUpdates) {
    const auto installer = StandIn(L"TrustedInstaller");
    const auto update = StandIn(L"wuauserv");
    installer->StartAndAwaitRunning();
    update->StartAndAwaitRunning();
    if (HasFatalFailure()) return;
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::EmptyFolder, download_),
              L"Windows is installing updates; try again when it has finished.");
    EXPECT_TRUE(Fixture::Exists(held_));
    EXPECT_EQ(update->State(), static_cast<DWORD>(SERVICE_RUNNING));
}

TEST(SystemSpacesTools, WindowsToolsWithTheirArgumentsAndOutcomes) {
    const struct {
        const wchar_t* tool;
        SpaceAction action;
        const wchar_t* path;
        int exitCode;
        const char* output;
        const wchar_t* arguments;
        std::optional<std::wstring> result;
    } cases[] = {
        {L"powercfg", SpaceAction::HibernateOff, L"C:\\hiberfil.sys", 2, "", L"/hibernate off", L"exit code 2"},
        {L"powercfg", SpaceAction::HibernateReduce, L"C:\\hiberfil.sys", 0, "done\r\n", L"/hibernate /type reduced",
         std::nullopt},
        {L"Dism", SpaceAction::ComponentCleanup, L"C:\\Windows\\WinSxS", 0, "",
         L"/Online /Cleanup-Image /StartComponentCleanup", std::nullopt},
        {L"Dism", SpaceAction::ComponentResetBase, L"C:\\Windows\\WinSxS", 87, "\r\nError: 87\r\n",
         L"/Online /Cleanup-Image /StartComponentCleanup /ResetBase", L"Error: 87"},
        {L"vssadmin", SpaceAction::DeleteOldestRestorePoint, L"D:\\System Volume Information\\x", 0, "",
         L"delete shadows /for=D: /oldest /quiet", std::nullopt},
        {L"vssadmin", SpaceAction::DeleteOldestRestorePoint, L"E:\\x", 2, "Error: no shadow copies\r\nfor E:\r\n",
         L"delete shadows /for=E: /oldest /quiet", L"Error: no shadow copies\r\nfor E:"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text::ToUtf8(c.arguments));
        ToolRecorder recorder(c.tool);
        recorder.Answer(c.exitCode, c.output);
        LogLines log;
        EXPECT_EQ(SystemSpaces::Run(c.action, c.path), c.result);
        EXPECT_EQ(recorder.Calls(), std::vector<std::wstring>{c.arguments});
        const std::wstring output = Text::FromUtf8(c.output);
        const std::wstring expectedLog = L"Disk usage: " + std::wstring(c.tool) + L".exe " + c.arguments + L" -> " +
                                         std::to_wstring(c.exitCode) + L" " + Text::OneLine(Text::Trim(output));
        EXPECT_EQ(log.Containing(L"Disk usage: ").size(), 1u);
        EXPECT_EQ(log.Containing(expectedLog).size(), 1u) << Text::ToUtf8(expectedLog);
    }
}

TEST(SystemSpacesTools, DeliveryOptimizationThroughPowerShellWritesNoLogLine) {
    const std::wstring folder = PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell\\v1.0");
    ToolRecorder powershell(L"powershell", folder);
    powershell.Answer(1, "Access is denied.\r\n");
    LogLines log;
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::DeliveryOptimization, L"C:\\Windows\\ServiceProfiles"), L"Access is denied.");
    EXPECT_EQ(powershell.Calls(),
              std::vector<std::wstring>{Processes::PowerShellArguments(L"Delete-DeliveryOptimizationCache -Force -ErrorAction Stop")});
    powershell.Answer(0, "");
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::DeliveryOptimization, L"C:\\Windows\\ServiceProfiles"), std::nullopt);
    EXPECT_TRUE(log.Containing(L"Disk usage").empty());
}

TEST(SystemSpacesTools, ActionsThePageCarriesOutAreRefusedHere) {
    for (SpaceAction action : {SpaceAction::OpenWindowsApps, SpaceAction::Uninstall, SpaceAction::NormalDelete,
                               SpaceAction::DiskCleanup, SpaceAction::OpenVirtualMemory, SpaceAction::OpenSystemProtection}) {
        EXPECT_EQ(SystemSpaces::Run(action, L"C:\\Windows.old"), L"not a background action");
    }
    EXPECT_TRUE(Fixture::Exists(PathUtil::Windows()));
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::EmptyRecycleBin, L"\\\\server\\share"), L"not a local drive path");
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::DeleteOldestRestorePoint, L"relative"), L"not a local drive path");
}

TEST(SystemSpacesDeleteFile, DeletesOneFileEvenWhenReadOnly) {
    TempFolder root;
    const std::wstring dump = root.Write(L"MEMORY.DMP", "dump");
    ::SetFileAttributesW(dump.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN);
    LogLines log;
    EXPECT_EQ(SystemSpaces::Run(SpaceAction::DeleteSingleFile, dump), std::nullopt);
    EXPECT_FALSE(Fixture::Exists(dump));
    EXPECT_TRUE(log.Containing(L"Disk usage").empty());

    const std::wstring busy = root.Write(L"busy.DMP", "dump");
    const auto held = Hold(busy);
    const auto error = SystemSpaces::Run(SpaceAction::DeleteSingleFile, busy);
    ASSERT_TRUE(error);
    EXPECT_FALSE(error->empty());
    EXPECT_TRUE(Fixture::Exists(busy));
    EXPECT_TRUE(SystemSpaces::Run(SpaceAction::DeleteSingleFile, root / L"missing.dmp").has_value());
}

}  // namespace
}  // namespace Vantorel::Core
