// The storage-area rules as a table of paths against a machine's folders.
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "tools/spaces/SystemSpaces.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

const SpaceFolders kFolders{L"C:\\Windows", L"C:\\ProgramData", L"C:\\Program Files", L"C:\\Program Files (x86)"};

// The guard keeps System32 and everything under the Windows folder except its Temp contents.
std::optional<std::wstring> Guard(std::wstring_view path) {
    if (PathUtil::IsUnder(path, L"C:\\Windows\\Temp")) return std::nullopt;
    if (PathUtil::IsSameOrUnder(path, L"C:\\Windows")) return L"protected Windows folder";
    return std::nullopt;
}

struct Expected {
    const wchar_t* title;
    const wchar_t* path;
    std::vector<std::pair<const wchar_t*, SpaceAction>> actions;
};

TEST(SystemSpacesMatch, TableOfPaths) {
    const struct {
        const wchar_t* path;
        bool folder;
        std::optional<Expected> rule;
    } cases[] = {
        {L"C:\\", true, std::nullopt},
        {L"D:\\", true, std::nullopt},
        {L"not a path", false, std::nullopt},
        {L"C:\\hiberfil.sys", false,
         Expected{L"Hibernation file", L"C:\\hiberfil.sys",
                  {{L"Turn off hibernation", SpaceAction::HibernateOff}, {L"Shrink", SpaceAction::HibernateReduce}}}},
        {L"c:/HIBERFIL.SYS", false, Expected{L"Hibernation file", L"c:\\HIBERFIL.SYS", {}}},
        {L"C:\\hiberfil.sys", true, std::nullopt},
        {L"D:\\pagefile.sys", false,
         Expected{L"Virtual memory file", L"D:\\pagefile.sys", {{L"Open virtual memory settings", SpaceAction::OpenVirtualMemory}}}},
        {L"D:\\swapfile.sys", false, Expected{L"Virtual memory file", L"D:\\swapfile.sys", {}}},
        {L"D:\\Data\\pagefile.sys", false, std::nullopt},
        {L"C:\\System Volume Information\\{3808876b}", false,
         Expected{L"System Restore points", L"C:\\System Volume Information",
                  {{L"Delete the oldest restore point", SpaceAction::DeleteOldestRestorePoint},
                   {L"Open System Protection", SpaceAction::OpenSystemProtection}}}},
        {L"D:\\$Recycle.Bin\\S-1-5-21\\$R1.txt", false,
         Expected{L"Recycle Bin", L"D:\\$Recycle.Bin", {{L"Empty Recycle Bin", SpaceAction::EmptyRecycleBin}}}},
        {L"E:\\Windows.old", true,
         Expected{L"Previous Windows installation", L"E:\\Windows.old",
                  {{L"Open Disk Cleanup", SpaceAction::DiskCleanup}, {L"Delete it now", SpaceAction::NormalDelete}}}},
        {L"C:\\Windows\\WinSxS\\amd64_x\\f.dll", false,
         Expected{L"Windows component store", L"C:\\Windows\\WinSxS",
                  {{L"Clean up components", SpaceAction::ComponentCleanup},
                   {L"Clean up and reset", SpaceAction::ComponentResetBase}}}},
        {L"C:\\Windows\\SoftwareDistribution\\DataStore", true,
         Expected{L"Windows Update cache", L"C:\\Windows\\SoftwareDistribution\\Download",
                  {{L"Empty update cache", SpaceAction::EmptyFolder}}}},
        {L"C:\\Windows\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization\\Cache\\x",
         false,
         Expected{L"Delivery Optimization cache",
                  L"C:\\Windows\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization",
                  {{L"Clear cache", SpaceAction::DeliveryOptimization}}}},
        {L"C:\\Windows\\MEMORY.DMP", false,
         Expected{L"Crash dump", L"C:\\Windows\\MEMORY.DMP", {{L"Delete crash dump", SpaceAction::DeleteSingleFile}}}},
        {L"C:\\Windows\\MEMORY.DMP", true, Expected{L"Windows folder", L"C:\\Windows\\MEMORY.DMP", {}}},
        {L"C:\\Windows\\Minidump\\010124-01.dmp", false,
         Expected{L"Crash dumps", L"C:\\Windows\\Minidump", {{L"Delete crash dumps", SpaceAction::EmptyFolder}}}},
        {L"C:\\Windows\\LiveKernelReports", true, Expected{L"Crash dumps", L"C:\\Windows\\LiveKernelReports", {}}},
        {L"C:\\Windows\\Temp", true,
         Expected{L"Temporary files", L"C:\\Windows\\Temp", {{L"Empty folder", SpaceAction::EmptyFolder}}}},
        {L"C:\\Windows\\Temp\\setup.log", false, Expected{L"Temporary files", L"C:\\Windows\\Temp", {}}},
        {L"C:\\Windows\\Installer\\1a2b.msi", false,
         Expected{L"Windows Installer cache", L"C:\\Windows\\Installer", {{L"Open Disk Cleanup", SpaceAction::DiskCleanup}}}},
        {L"C:\\Windows\\System32\\DriverStore\\FileRepository", true,
         Expected{L"Driver store", L"C:\\Windows\\System32\\DriverStore", {}}},
        {L"C:\\ProgramData\\Microsoft\\Windows\\WER\\ReportQueue", true,
         Expected{L"Windows error reports", L"C:\\ProgramData\\Microsoft\\Windows\\WER",
                  {{L"Delete error reports", SpaceAction::EmptyFolder}}}},
        {L"C:\\ProgramData\\Package Cache\\{guid}\\setup.exe", false,
         Expected{L"Installer package cache", L"C:\\ProgramData\\Package Cache",
                  {{L"Delete anyway", SpaceAction::NormalDelete}}}},
        {L"C:\\Program Files\\WindowsApps\\Microsoft.App_1.0", true,
         Expected{L"Microsoft Store apps", L"C:\\Program Files\\WindowsApps", {{L"Go to Windows apps", SpaceAction::OpenWindowsApps}}}},
        {L"C:\\Program Files (x86)\\WindowsApps", true, Expected{L"Microsoft Store apps", L"C:\\Program Files (x86)\\WindowsApps", {}}},
        {L"C:\\Users\\Ann\\AppData\\Local\\Temp", true,
         Expected{L"Temporary files", L"C:\\Users\\Ann\\AppData\\Local\\Temp", {{L"Empty folder", SpaceAction::EmptyFolder}}}},
        {L"C:\\Users\\Ann\\AppData\\Local\\Temp\\sub", true, std::nullopt},
        {L"C:\\Users\\Ann\\AppData\\Local\\Temp", false, std::nullopt},
        {L"C:\\Windows\\System32\\kernel32.dll", false,
         Expected{L"Windows folder", L"C:\\Windows\\System32\\kernel32.dll", {{L"Open Disk Cleanup", SpaceAction::DiskCleanup}}}},
        {L"C:\\Windows", true, Expected{L"Windows folder", L"C:\\Windows", {}}},
        {L"C:\\Users\\Ann\\Documents\\big.iso", false, std::nullopt},
        {L"C:\\Windows2\\x", false, std::nullopt},  // a sibling with the same beginning is not under it
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(Text::ToUtf8(c.path) + (c.folder ? " (folder)" : " (file)"));
        const auto rule = SystemSpaces::MatchIn(kFolders, Guard, c.path, c.folder);
        ASSERT_EQ(rule.has_value(), c.rule.has_value());
        if (!rule) continue;
        EXPECT_EQ(rule->Title, c.rule->title);
        EXPECT_EQ(rule->Path, c.rule->path);
        EXPECT_EQ(rule->Program, nullptr);
        EXPECT_FALSE(rule->Description.empty());
        if (c.rule->actions.empty()) continue;  // the same rule's actions are checked in another row
        ASSERT_EQ(rule->Actions.size(), c.rule->actions.size());
        for (size_t i = 0; i < rule->Actions.size(); ++i) {
            EXPECT_EQ(rule->Actions[i].Label, c.rule->actions[i].first);
            EXPECT_EQ(rule->Actions[i].Action, c.rule->actions[i].second);
        }
    }
}

TEST(SystemSpacesMatch, GuardedPathsUnderWindowsOnlyWhenTheGuardKeepsThem) {
    // Inside Windows\Temp the guard allows deletion: the Temp rule answers, never the guard's.
    EXPECT_EQ(SystemSpaces::MatchIn(kFolders, Guard, L"C:\\Windows\\Temp\\a\\b.txt", false)->Title, L"Temporary files");
    const auto allowAll = [](std::wstring_view) -> std::optional<std::wstring> { return std::nullopt; };
    EXPECT_EQ(SystemSpaces::MatchIn(kFolders, allowAll, L"C:\\Windows\\System32\\x.dll", false), std::nullopt);
    EXPECT_EQ(SystemSpaces::MatchIn(kFolders, nullptr, L"C:\\Windows\\System32\\x.dll", false), std::nullopt);
}

TEST(SystemSpacesMatch, MissingFoldersSwitchOffTheirRules) {
    const SpaceFolders noWindows{std::nullopt, L"C:\\ProgramData", L"C:\\Program Files", std::nullopt};
    // The drive rules still apply; nothing after them does, not even those of other folders.
    EXPECT_EQ(SystemSpaces::MatchIn(noWindows, Guard, L"E:\\Windows.old\\x", true)->Title, L"Previous Windows installation");
    EXPECT_EQ(SystemSpaces::MatchIn(noWindows, Guard, L"C:\\ProgramData\\Package Cache", true), std::nullopt);
    EXPECT_EQ(SystemSpaces::MatchIn(noWindows, Guard, L"C:\\Windows\\Temp", true), std::nullopt);
    const SpaceFolders noX86{L"C:\\Windows", std::nullopt, L"C:\\Program Files", std::nullopt};
    EXPECT_EQ(SystemSpaces::MatchIn(noX86, Guard, L"C:\\Program Files (x86)\\WindowsApps", true), std::nullopt);
    EXPECT_EQ(SystemSpaces::MatchIn(noX86, Guard, L"C:\\ProgramData\\Package Cache", true), std::nullopt);
    // An empty folder name never turns into a relative root that would match everything.
    const SpaceFolders empty{L"C:\\Windows", L"", L"", L""};
    EXPECT_EQ(SystemSpaces::MatchIn(empty, Guard, L"C:\\WindowsApps", true), std::nullopt);
    EXPECT_EQ(SystemSpaces::MatchIn(empty, Guard, L"C:\\Package Cache", true), std::nullopt);
}

TEST(SystemSpacesMatch, DeletionsThatLoseSomethingNameTheConsequence) {
    const auto old = SystemSpaces::MatchIn(kFolders, Guard, L"C:\\Windows.old", true);
    const auto cache = SystemSpaces::MatchIn(kFolders, Guard, L"C:\\ProgramData\\Package Cache", true);
    ASSERT_TRUE(old && cache);
    EXPECT_EQ(old->Actions[0].Consequence, L"");  // Disk Cleanup: nothing is lost
    EXPECT_TRUE(Text::IContains(old->Actions[1].Consequence, L"going back is no longer possible"));
    EXPECT_TRUE(Text::IContains(cache->Actions[0].Consequence, L"deleting them can make that impossible"));
    for (const wchar_t* path : {L"C:\\hiberfil.sys", L"C:\\Windows\\Temp"}) {
        const auto rule = SystemSpaces::MatchIn(kFolders, Guard, path, false);
        ASSERT_TRUE(rule);
        for (const auto& action : rule->Actions) EXPECT_EQ(action.Consequence, L"");
    }
}

TEST(SystemSpacesTexts, ToolOutcomes) {
    EXPECT_EQ(SystemSpaces::ToolOutcome(true, -1, L"partial output"), L"timed out");
    EXPECT_EQ(SystemSpaces::ToolOutcome(false, 0, L"done"), std::nullopt);
    EXPECT_EQ(SystemSpaces::ToolOutcome(false, 2, L""), L"exit code 2");
    EXPECT_EQ(SystemSpaces::ToolOutcome(false, -5, L" \r\n "), L"exit code -5");
    EXPECT_EQ(SystemSpaces::ToolOutcome(false, 1, L"\r\nError: 5\r\n\r\n"), L"Error: 5");
}

TEST(SystemSpacesTexts, DriveOfAPath) {
    EXPECT_EQ(SystemSpaces::DriveOf(L"D:\\x\\y"), L"D:");
    EXPECT_EQ(SystemSpaces::DriveOf(L"d:/"), L"d:");
    EXPECT_EQ(SystemSpaces::DriveOf(L""), L"C:");
    EXPECT_EQ(SystemSpaces::DriveOf(L"\\\\server\\share"), std::nullopt);
    EXPECT_EQ(SystemSpaces::DriveOf(L"relative"), std::nullopt);
    EXPECT_EQ(SystemSpaces::RecycleBinOutcome(0), std::nullopt);
    EXPECT_EQ(SystemSpaces::RecycleBinOutcome(static_cast<int32_t>(0x8000FFFF)), std::nullopt);  // already empty
    EXPECT_EQ(SystemSpaces::RecycleBinOutcome(static_cast<int32_t>(0x80070005)), L"HRESULT 0x80070005");
    EXPECT_EQ(SystemSpaces::RecycleBinOutcome(1), L"HRESULT 0x00000001");
}

}  // namespace
}  // namespace Vantorel::Core
