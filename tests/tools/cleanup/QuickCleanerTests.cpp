// The quick cleanup over a machine in memory: each target's measuring and cleaning, what the
// temporary folders keep, links, locked and read-only entries, Recycle Bins on two drives,
// and stopping between targets.
#include "QuickCleanerMemory.h"

#include "core/base/PathUtil.h"
#include "core/support/Cancel.h"
#include "tools/cleanup/QuickCleaner.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Testing::QuickCleanerMemory;
using M = QuickCleanerMemory;

const std::wstring kLocal = L"C:\\Users\\Ann\\AppData\\Local";
const std::wstring kTemp = kLocal + L"\\Temp";

std::vector<CleanupItem> Items(std::initializer_list<const wchar_t*> ids) {
    std::vector<CleanupItem> chosen;
    for (auto& item : QuickCleaner::CreateItems())
        if (std::find_if(ids.begin(), ids.end(), [&](const wchar_t* id) { return item.Id == id; }) != ids.end())
            chosen.push_back(item);
    return chosen;
}

CleanupRunReport Clean(std::vector<CleanupItem>& items, M& machine) { return QuickCleaner::Clean(items, {}, {}, machine); }

TEST(QuickCleaner, TheNineTargets) {
    const auto items = QuickCleaner::CreateItems();
    ASSERT_EQ(items.size(), 9u);
    const std::vector<std::wstring> ids{L"user_temp", L"win_temp",     L"recycle_bin",   L"wu_cache", L"delivery_opt",
                                        L"wer_dumps", L"thumb_shader", L"browser_cache", L"winsxs"};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Id, ids[i]);
        EXPECT_EQ(items[i].Selected, i < 6) << items[i].Id;
        EXPECT_EQ(items[i].IsDefault, i < 6);
        EXPECT_EQ(items[i].Slow, i == 8);
        EXPECT_FALSE(items[i].Status);
        EXPECT_FALSE(items[i].SizeKnown);
    }
    EXPECT_EQ(items[0].Title, L"User temporary files");
}

TEST(QuickCleaner, MeasuringAnEmptyMachine) {
    M machine;
    auto items = QuickCleaner::CreateItems();
    std::vector<std::wstring> progress;
    QuickCleaner::ScanSizes(items, [&](const std::wstring& title) { progress.push_back(title); }, {}, machine);
    ASSERT_EQ(progress.size(), 9u);
    EXPECT_EQ(progress[2], L"Recycle Bin");
    for (const auto& item : items) {
        EXPECT_EQ(item.SizeKnown.Get(), item.Id != L"winsxs") << item.Id;
        EXPECT_EQ(item.SizeBytes.Get(), 0);
        EXPECT_EQ(item.FileCount.Get(), 0);
    }
    EXPECT_TRUE(machine.ActionsRun.empty());  // measuring runs no tool
}

TEST(QuickCleaner, TemporaryFolderKeepsWhatAnInstallationMayStillNeed) {
    M machine;
    machine.File(kTemp + L"\\old.log", 100);
    machine.File(kTemp + L"\\readonly.tmp", 20, M::ReadOnly | M::Hidden);
    machine.File(kTemp + L"\\locked.dat", 7).Locked = true;
    machine.File(kTemp + L"\\deep\\er\\stale.bin", 300);
    machine.File(kTemp + L"\\today.msi", 1000).Modified = M::Today - M::Day / 2;
    // Just extracted from an archive that kept its old modification date.
    machine.File(kTemp + L"\\extracted\\payload.cab", 5000).Created = M::Today - 60 * 10'000'000ll;
    machine.Dir(kTemp + L"\\extracted").Created = M::Today - 60 * 10'000'000ll;
    machine.File(kTemp + L"\\is-ABC.tmp\\setup.tmp", 400);  // a running installer's own folder
    machine.Installers = {kTemp + L"\\is-ABC.tmp", L"C:\\Windows\\System32"};
    machine.File(L"D:\\Elsewhere\\precious.doc", 9000);
    machine.Dir(kTemp + L"\\link-out", M::Link);  // a junction to D:\Elsewhere

    auto items = Items({L"user_temp"});
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    EXPECT_EQ(items[0].SizeBytes.Get(), 100 + 20 + 7 + 300);  // what cleaning may free
    EXPECT_EQ(items[0].FileCount.Get(), 4);
    // What it keeps is counted apart, by why: two recent files, one in a running installer's folder.
    const KeptFiles measured = items[0].Kept.Get();
    EXPECT_EQ(measured.Recent, 2);
    EXPECT_EQ(measured.RecentBytes, 1000 + 5000);
    EXPECT_EQ(measured.ForInstaller, 1);
    EXPECT_EQ(measured.ForInstallerBytes, 400);

    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 420);
    EXPECT_EQ(report.InUseSkipped, 1);
    EXPECT_EQ(report.ItemsRun, 1);
    EXPECT_EQ(report.Kept.Recent, 2);
    EXPECT_EQ(report.Kept.RecentBytes, 6000);
    EXPECT_EQ(report.Kept.ForInstaller, 1);
    EXPECT_EQ(report.Kept.ForInstallerBytes, 400);
    EXPECT_EQ(items[0].Kept.Get().Recent, 2);
    EXPECT_EQ(items[0].Status, PathUtil::FormatSize(420));
    EXPECT_EQ(report.Notes, std::vector<std::wstring>{L"User temporary files: 1 in use"});
    for (const wchar_t* gone : {L"\\old.log", L"\\readonly.tmp", L"\\deep", L"\\link-out"})
        EXPECT_FALSE(machine.Has(kTemp + gone)) << gone;
    for (const wchar_t* kept : {L"", L"\\locked.dat", L"\\today.msi", L"\\extracted\\payload.cab", L"\\is-ABC.tmp\\setup.tmp"})
        EXPECT_TRUE(machine.Has(kTemp + kept)) << kept;
    EXPECT_TRUE(machine.Has(L"D:\\Elsewhere\\precious.doc"));  // the link went, not its target
    ASSERT_EQ(machine.LogLines.size(), 1u);
    EXPECT_EQ(machine.LogLines[0], L"Optimizer cleanup [user_temp]: freed " + PathUtil::FormatSize(420) +
                                       L", 2 files kept (newer than a day), 1 files kept (a running installation uses them)");
}

// Temporary folders that hold only new files: nothing freed, and every place says what stayed
// and why instead of "OK" and an empty amount.
TEST(QuickCleaner, ATemporaryFolderOfNewFilesFreesNothingAndSaysWhy) {
    M machine;
    machine.File(kTemp + L"\\setup-log.txt", 1'500'000).Modified = M::Today - M::Day / 4;
    machine.File(kTemp + L"\\unpacked\\data.bin", 2'000'000).Created = M::Today - M::Day / 8;
    machine.Dir(kTemp + L"\\unpacked").Created = M::Today - M::Day / 8;
    auto items = Items({L"user_temp", L"win_temp"});
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    EXPECT_EQ(items[0].SizeBytes.Get(), 0);
    EXPECT_EQ(items[0].Kept.Get().Recent, 2);
    EXPECT_EQ(items[0].Kept.Get().RecentBytes, 3'500'000);

    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 0);
    EXPECT_EQ(report.Kept.Recent, 2);
    EXPECT_EQ(report.Kept.RecentBytes, 3'500'000);
    EXPECT_EQ(items[0].Status, L"0 B");  // not "OK": there was something, and it stayed
    EXPECT_EQ(items[1].Status, L"OK");   // an empty folder: nothing to free, nothing kept
    EXPECT_TRUE(machine.Has(kTemp + L"\\setup-log.txt"));
    EXPECT_TRUE(machine.Has(kTemp + L"\\unpacked\\data.bin"));
    ASSERT_EQ(machine.LogLines.size(), 2u);
    EXPECT_EQ(machine.LogLines[0], L"Optimizer cleanup [user_temp]: freed 0 B, 2 files kept (newer than a day)");
    EXPECT_EQ(machine.LogLines[1], L"Optimizer cleanup [win_temp]: freed 0 B");
}

TEST(QuickCleaner, AMissingKnownFolderNeverBecomesARelativePath) {
    M machine;
    machine.LocalAppDataFolder = std::nullopt;
    machine.WindowsFolder = L"";
    machine.ProgramDataFolder = L"relative\\data";
    machine.File(L"C:\\Temp\\x.tmp", 5);
    auto items = QuickCleaner::CreateItems();
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 0);
    EXPECT_EQ(report.ItemsRun, 9);
    EXPECT_TRUE(machine.Has(L"C:\\Temp\\x.tmp"));
    for (const auto& path : machine.Touched) EXPECT_TRUE(PathUtil::Normalize(path)) << testing::PrintToString(path);
    EXPECT_TRUE(machine.ActionsRun.empty());
}

TEST(QuickCleaner, ThumbnailCachesByTheirLongNamesAndShaderCache) {
    M machine;
    const std::wstring explorer = kLocal + L"\\Microsoft\\Windows\\Explorer";
    machine.File(explorer + L"\\thumbcache_32.db", 32, M::ReadOnly | M::Hidden);
    machine.File(explorer + L"\\THUMBCACHE_IDX.DB", 8);
    machine.File(explorer + L"\\iconcache_32.db", 50);
    machine.File(explorer + L"\\thumbcache_32.db.bak", 60);
    machine.Dir(explorer + L"\\thumbcache_dir.db");
    machine.File(kLocal + L"\\D3DSCache\\a\\shader.bin", 70).Modified = M::Today;  // caches keep no recent entries
    auto items = Items({L"thumb_shader"});
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    EXPECT_EQ(items[0].SizeBytes.Get(), 32 + 8 + 70);
    EXPECT_EQ(items[0].FileCount.Get(), 3);
    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 110);
    EXPECT_FALSE(machine.Has(explorer + L"\\thumbcache_32.db"));  // read-only: every attribute reset first
    EXPECT_FALSE(machine.Has(explorer + L"\\THUMBCACHE_IDX.DB"));
    for (const wchar_t* kept : {L"\\iconcache_32.db", L"\\thumbcache_32.db.bak", L"\\thumbcache_dir.db"})
        EXPECT_TRUE(machine.Has(explorer + kept)) << kept;
    EXPECT_TRUE(machine.Has(kLocal + L"\\D3DSCache"));
    EXPECT_FALSE(machine.Has(kLocal + L"\\D3DSCache\\a"));
}

TEST(QuickCleaner, RecycleBinsOfAllDrives) {
    M machine;
    machine.Bins[L'C'] = {1500, 2};
    machine.Bins[L'D'] = {500, 1};
    auto items = Items({L"recycle_bin"});
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    EXPECT_EQ(items[0].SizeBytes.Get(), 2000);
    EXPECT_EQ(items[0].FileCount.Get(), 3);
    auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 2000);
    EXPECT_EQ(items[0].Status, PathUtil::FormatSize(2000));
    EXPECT_FALSE(items[0].Failed);
    EXPECT_EQ(report.Failed, 0);
    report = Clean(items, machine);  // already empty
    EXPECT_EQ(items[0].Status, L"OK");
    EXPECT_TRUE(report.Notes.empty());
    machine.Bins[L'C'] = {10, 1};
    machine.EmptyResult = static_cast<int32_t>(0x80070005);
    report = Clean(items, machine);
    EXPECT_EQ(items[0].Status, L"HRESULT 0x80070005");
    EXPECT_TRUE(items[0].Failed);
    EXPECT_EQ(report.ItemsRun, 1);
    EXPECT_EQ(report.Failed, 1);
    EXPECT_EQ(report.FreedBytes, 0);
    EXPECT_EQ(report.Notes, std::vector<std::wstring>{L"Recycle Bin: HRESULT 0x80070005"});
    // Never an empty amount.
    EXPECT_EQ(machine.LogLines.back(), L"Optimizer cleanup [recycle_bin]: freed 0 B (HRESULT 0x80070005)");
}

TEST(QuickCleaner, CachesThroughTheStorageAreaActions) {
    M machine;
    const std::wstring download = L"C:\\Windows\\SoftwareDistribution\\Download";
    machine.File(download + L"\\a.cab", 4000);
    machine.File(download + L"\\b.cab", 1000).Locked = true;
    machine.Actions[SpaceAction::EmptyFolder] = [&](const std::wstring&) -> std::optional<std::wstring> {
        machine.Erase(download + L"\\a.cab");
        return L"1 items are in use and were skipped.";
    };
    machine.Actions[SpaceAction::ComponentCleanup] = [](const std::wstring&) -> std::optional<std::wstring> {
        return L"Error: 0x800f0806";
    };
    auto items = Items({L"wu_cache", L"delivery_opt", L"winsxs"});
    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 4000);
    // Entries in use that the emptying skipped are counted as in use, as every folder's are:
    // the target did its work.
    EXPECT_EQ(items[0].Status, PathUtil::FormatSize(4000));
    EXPECT_FALSE(items[0].Failed);
    EXPECT_EQ(report.InUseSkipped, 1);
    EXPECT_EQ(items[1].Status, L"OK");  // no cache there, nothing freed
    EXPECT_EQ(items[2].Status, L"Error: 0x800f0806");
    EXPECT_TRUE(items[2].Failed);
    EXPECT_EQ(report.Failed, 1);
    const std::vector<std::pair<SpaceAction, std::wstring>> actions{
        {SpaceAction::EmptyFolder, download},
        {SpaceAction::DeliveryOptimization,
         L"C:\\Windows\\ServiceProfiles\\NetworkService\\AppData\\Local\\Microsoft\\Windows\\DeliveryOptimization"},
        {SpaceAction::ComponentCleanup, L"C:\\Windows\\WinSxS"}};
    EXPECT_EQ(machine.ActionsRun, actions);
    EXPECT_EQ(report.Notes, (std::vector<std::wstring>{L"Windows Update download cache: 1 in use",
                                                      L"Windows component store (WinSxS): Error: 0x800f0806"}));
    // An action's error that is no in-use note still fails the target, with the drop counted.
    machine.File(download + L"\\c.cab", 300);
    machine.Actions[SpaceAction::EmptyFolder] = [&](const std::wstring&) -> std::optional<std::wstring> {
        machine.Erase(download + L"\\c.cab");
        return L"Access is denied.";
    };
    auto updates = Items({L"wu_cache"});
    const auto failed = Clean(updates, machine);
    EXPECT_EQ(failed.FreedBytes, 300);
    EXPECT_EQ(updates[0].Status, L"Access is denied.");
    EXPECT_TRUE(updates[0].Failed);
}

TEST(QuickCleaner, CrashReportsAndAMemoryDumpThatStays) {
    M machine;
    machine.File(L"C:\\ProgramData\\Microsoft\\Windows\\WER\\ReportQueue\\r1\\Report.wer", 10).Modified = M::Today;
    machine.File(L"C:\\Windows\\Minidump\\0101.dmp", 20);
    machine.File(L"C:\\Windows\\LiveKernelReports\\WATCHDOG\\w.dmp", 30);
    machine.File(L"C:\\Windows\\MEMORY.DMP", 4000);
    machine.Actions[SpaceAction::DeleteSingleFile] = [](const std::wstring&) -> std::optional<std::wstring> {
        return L"Access is denied.";
    };
    auto items = Items({L"wer_dumps"});
    QuickCleaner::ScanSizes(items, {}, {}, machine);
    EXPECT_EQ(items[0].SizeBytes.Get(), 4060);
    EXPECT_EQ(items[0].FileCount.Get(), 4);
    const auto report = Clean(items, machine);
    EXPECT_EQ(report.FreedBytes, 60);
    EXPECT_EQ(report.InUseSkipped, 1);
    EXPECT_EQ(items[0].Status, PathUtil::FormatSize(60));  // no error: the dump only counts as in use
    EXPECT_EQ(report.Notes, std::vector<std::wstring>{L"Crash dumps & Windows Error Reports: 1 in use"});
}

TEST(QuickCleaner, BrowserCacheFoldersOfEveryProfile) {
    M machine;
    const std::wstring chrome = kLocal + L"\\Google\\Chrome\\User Data";
    const std::wstring edge = kLocal + L"\\Microsoft\\Edge\\User Data";
    const std::wstring firefox = kLocal + L"\\Mozilla\\Firefox\\Profiles";
    machine.File(chrome + L"\\Default\\Cache\\Cache_Data\\f_000001", 100);
    machine.File(chrome + L"\\Default\\Cookies", 100);
    machine.Dir(chrome + L"\\profile 3\\Code Cache");
    machine.Dir(chrome + L"\\System Profile\\GPUCache");
    machine.Dir(chrome + L"\\Guest Profile\\GPUCache");
    machine.Dir(edge + L"\\Profile 1\\DawnWebGPUCache");
    machine.Dir(edge + L"\\Profile 2", M::Link);
    machine.Dir(firefox + L"\\abcd.default-release\\cache2");
    machine.Dir(firefox + L"\\weird name\\startupCache");
    machine.File(firefox + L"\\weird name\\places.sqlite", 100);
    EXPECT_EQ(QuickCleaner::BrowserCacheFolders(kLocal, machine),
              (std::vector<std::wstring>{edge + L"\\Profile 1\\DawnWebGPUCache", chrome + L"\\Default\\Cache\\Cache_Data",
                                         chrome + L"\\profile 3\\Code Cache", firefox + L"\\abcd.default-release\\cache2",
                                         firefox + L"\\weird name\\startupCache"}));
    auto items = Items({L"browser_cache"});
    (void)Clean(items, machine);
    EXPECT_FALSE(machine.Has(chrome + L"\\Default\\Cache\\Cache_Data\\f_000001"));
    EXPECT_TRUE(machine.Has(chrome + L"\\Default\\Cache\\Cache_Data"));
    EXPECT_TRUE(machine.Has(chrome + L"\\Default\\Cookies"));
    EXPECT_TRUE(machine.Has(firefox + L"\\weird name\\places.sqlite"));
}

TEST(QuickCleaner, StoppingBetweenTargetsAndInsideAFolder) {
    M machine;
    machine.File(kTemp + L"\\a.tmp", 1);
    machine.File(L"C:\\Windows\\Temp\\b.tmp", 1);
    auto items = Items({L"user_temp", L"win_temp"});
    std::stop_source stop;
    size_t calls = 0;
    EXPECT_THROW((void)QuickCleaner::Clean(
                     items,
                     [&](const std::wstring&) {
                         if (++calls == 2) stop.request_stop();
                     },
                     stop.get_token(), machine),
                 Cancelled);
    EXPECT_EQ(items[0].Status, L"1 B");
    EXPECT_FALSE(items[1].Status);
    EXPECT_EQ(machine.LogLines.size(), 1u);
    EXPECT_TRUE(machine.Has(L"C:\\Windows\\Temp\\b.tmp"));

    std::stop_source stopped;
    stopped.request_stop();
    int32_t files = 0;
    EXPECT_THROW((void)QuickCleaner::MeasureFolderSize(kTemp, files, stopped.get_token(), machine), Cancelled);
    EXPECT_THROW((void)QuickCleaner::EmptyDirectorySafe(L"C:\\Windows\\Temp", stopped.get_token(), machine), Cancelled);
}

TEST(QuickCleaner, DeepTreesAndAFolderThatIsALink) {
    M machine;
    std::wstring deep = L"C:\\Windows\\Temp";
    for (int i = 0; i < 3000; ++i) deep += L"\\d";
    machine.File(deep + L"\\bottom.txt", 5);
    int32_t files = 0;
    EXPECT_EQ(QuickCleaner::MeasureFolderSize(L"C:\\Windows\\Temp", files, {}, machine), 5);
    EXPECT_EQ(files, 1);
    const auto freed = QuickCleaner::EmptyDirectorySafe(L"C:\\Windows\\Temp", {}, machine);
    EXPECT_EQ(freed.Bytes, 5);
    EXPECT_FALSE(machine.Has(L"C:\\Windows\\Temp\\d"));

    machine.Dir(L"C:\\Linked", M::Link);
    EXPECT_EQ(QuickCleaner::EmptyDirectorySafe(L"C:\\Linked", {}, machine).Bytes, 0);
    EXPECT_EQ(QuickCleaner::MeasureFolderSize(L"C:\\Linked", files, {}, machine), 0);
    EXPECT_TRUE(machine.Has(L"C:\\Linked"));
}

TEST(QuickCleaner, WildcardsAndInstallerNames) {
    struct Case {
        const wchar_t* Name;
        const wchar_t* Pattern;
        bool Match;
    };
    for (const Case& c : {Case{L"thumbcache_32.db", L"thumbcache_*.db", true}, Case{L"thumbcache_.db", L"thumbcache_*.db", true},
                          Case{L"thumbcache_1.db.db", L"thumbcache_*.db", true}, Case{L"thumbcache_1.dbx", L"thumbcache_*.db", false},
                          Case{L"THUMBC~1.DB", L"thumbcache_*.db", false}, Case{L"a.txt", L"?.TXT", true},
                          Case{L"ab.txt", L"?.txt", false}, Case{L"", L"*", true}, Case{L"x", L"", false}}) {
        EXPECT_EQ(QuickCleaner::WildcardMatch(c.Name, c.Pattern), c.Match) << testing::PrintToString(std::wstring(c.Name));
    }
    for (const wchar_t* installer : {L"msiexec.exe", L"Setup.exe", L"ChromeSetup.exe", L"install.exe", L"unInstaller.exe", L"is-1.tmp"})
        EXPECT_TRUE(QuickCleaner::IsInstallerImage(installer)) << testing::PrintToString(std::wstring(installer));
    for (const wchar_t* other : {L"msiexec2.exe", L"explorer.exe", L"notepad.exe"})
        EXPECT_FALSE(QuickCleaner::IsInstallerImage(other));
}

}  // namespace
}  // namespace Vantorel::Core
