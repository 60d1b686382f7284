// The leftover cleaner on real keys, values, a service, a scheduled task, files and folders of
// the test prefix: its order, its backup (put back with reg import and compared), its report
// and the lines it writes.
#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/base/Win32Names.h"
#include "core/processes/Processes.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "core/uninstall/Cleaner.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::TempKey;

Leftover Item(LeftoverKind kind, std::wstring path = {}, RegLoc key = {}, std::wstring valueName = {}) {
    Leftover item;
    item.Kind = kind;
    item.Path = std::move(path);
    item.Key = std::move(key);
    item.ValueName = std::move(valueName);
    item.Certain = item.Selected = true;
    return item;
}

Leftover ServiceItem(const std::wstring& name) {
    Leftover item = Item(LeftoverKind::Service, {}, RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name));
    item.ServiceName = name;
    return item;
}

Leftover TaskItem(const std::wstring& taskPath, const std::wstring& file = {}) {
    Leftover item = Item(LeftoverKind::Task, file);
    item.TaskPath = taskPath;
    return item;
}

// The activity-log lines written while it lives, without their time stamps.
class LogLines {
public:
    LogLines() : subscription_(AppLog::Line().Subscribe([this](const std::wstring& line) { lines.push_back(line.substr(21)); })) {}
    std::vector<std::wstring> lines;

private:
    Subscription subscription_;
};

TEST(CleanerOrder, KindsThenDeeperPathsFirst) {
    const RegLoc product(RegHive::LocalMachine, L"SOFTWARE\\Vendor\\Product");
    const std::vector<Leftover> items{
        Item(LeftoverKind::Folder, L"C:\\a"),          Item(LeftoverKind::File, L"C:\\a\\f.txt"),
        Item(LeftoverKind::RegistryKey, {}, product),  Item(LeftoverKind::RegistryKey, {}, product.Child(L"Sub")),
        Item(LeftoverKind::RegistryValue, {}, product, L"v"), TaskItem(L"\\Vendor\\Task"),
        ServiceItem(L"VendorSvc"),                     Item(LeftoverKind::Folder, L"C:\\a\\b\\c"),
    };
    const auto ordered = Cleaner::Ordered(items);
    const std::vector<std::wstring> expected{L"VendorSvc", L"\\Vendor\\Task", L"HKLM\\SOFTWARE\\Vendor\\Product  \u2192  v",
                                             L"HKLM\\SOFTWARE\\Vendor\\Product\\Sub", L"HKLM\\SOFTWARE\\Vendor\\Product",
                                             L"C:\\a\\f.txt", L"C:\\a\\b\\c", L"C:\\a"};
    ASSERT_EQ(ordered.size(), expected.size());
    for (size_t i = 0; i < expected.size(); ++i) EXPECT_EQ(ordered[i].Display(), expected[i]) << i;
}

TEST(Cleaner, RemovesRegistryItemsAfterABackupThatPutsThemBack) {
    TempKey root;
    root.SetString(L"Product\\Sub", L"path", L"C:\\x");
    root.SetDword(L"Product", L"count", 7);
    root.SetString(L"Other", L"keep", L"stays");
    // A value name that tries to write a line of its own into info.txt and the log.
    const std::wstring forged = L"evil\r\n- RegistryKey: forged";
    root.SetString(L"Other", forged, L"gone");
    TempFolder temp;
    const std::wstring file = temp.Write(L"data\\f.txt"), folder = temp.MakeFolder(L"data");

    LogLines log;
    std::vector<std::wstring> progress;
    const auto report = Cleaner::Execute(
        {Item(LeftoverKind::Folder, folder), Item(LeftoverKind::File, file),
         Item(LeftoverKind::RegistryKey, {}, root.Loc().Child(L"Product")),
         Item(LeftoverKind::RegistryValue, {}, root.Loc().Child(L"Other"), forged),
         Item(LeftoverKind::RegistryValue, {}, root.Loc().Child(L"Missing"), L"v")},
        L"Cleaner test", false, false, [&](const std::wstring& text) { progress.push_back(text); });

    // The value under a key that does not exist was never there to remove.
    EXPECT_EQ(report.Removed, 4);
    EXPECT_EQ(report.AlreadyGone, 1);
    EXPECT_EQ(report.Scheduled, 0);
    EXPECT_TRUE(report.Errors.empty());
    EXPECT_EQ(progress.size(), 5u);
    EXPECT_FALSE(root.Loc().Child(L"Product").Exists());
    EXPECT_FALSE(Reg::GetString(root.Loc().Child(L"Other"), forged));
    EXPECT_FALSE(Fixture::Exists(folder));

    const std::string info = Fixture::ReadBytes(PathUtil::Combine(report.BackupFolder, L"info.txt"));
    EXPECT_NE(info.find("evil\\r\\n- RegistryKey: forged"), std::string::npos);
    EXPECT_EQ(info.find("\n- RegistryKey: forged"), std::string::npos);
    EXPECT_NE(info.find("- Folder: " + Text::ToUtf8(folder)), std::string::npos);
    for (const auto& line : log.lines) EXPECT_EQ(line.find(L'\n'), std::wstring::npos);
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), L"Removed File " + file), log.lines.end());

    // The backup puts back exactly what was removed.
    const auto imported = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"reg.exe"),
                                         L"import \"" + PathUtil::Combine(report.BackupFolder, L"registry.reg") + L"\"",
                                         Fixture::PatienceMs(), false);
    ASSERT_EQ(imported.ExitCode, 0) << Text::ToUtf8(imported.Output);
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"Product\\Sub"), L"path"), L"C:\\x");
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"Product"), L"count"), L"7");
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"Other"), forged), L"gone");
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"Other"), L"keep"), L"stays");
}

// Whatever went before its turn (the uninstaller was still at work, the user deleted it) is
// counted as already gone, in the report, the backup's lines and the log, never as removed.
TEST(Cleaner, ItemsAlreadyGoneAreCountedAsGoneNotAsRemoved) {
    TempKey root;
    root.SetString(L"Present", L"v", L"1");
    root.SetString(L"Holder", L"kept", L"1");
    TempFolder temp;
    const std::wstring present = temp.Write(L"present.txt");
    const std::wstring goneFile = temp / L"gone.txt", goneFolder = temp / L"gone-folder";
    LogLines log;
    for (const bool recycle : {false, true}) {
        SCOPED_TRACE(recycle ? "to the Recycle Bin" : "deleted");
        const auto report = Cleaner::Execute(
            {Item(LeftoverKind::Folder, goneFolder), Item(LeftoverKind::File, goneFile),
             Item(LeftoverKind::RegistryKey, {}, root.Loc().Child(L"Gone")),
             Item(LeftoverKind::RegistryValue, {}, root.Loc().Child(L"Holder"), L"gone"),
             Item(LeftoverKind::RegistryValue, {}, root.Loc().Child(L"Present"), L"v"),
             Item(LeftoverKind::File, present)},
            L"Gone test", recycle, false);
        EXPECT_TRUE(report.Errors.empty());
        EXPECT_EQ(report.AlreadyGone, recycle ? 6 : 4);
        EXPECT_EQ(report.Removed, recycle ? 0 : 2);
        EXPECT_TRUE(report.NotRecycled.empty());
        const std::string info = Fixture::ReadBytes(PathUtil::Combine(report.BackupFolder, L"info.txt"));
        EXPECT_NE(info.find("- File: " + Text::ToUtf8(goneFile) + " (already gone)"), std::string::npos) << info;
    }
    EXPECT_FALSE(Fixture::Exists(present));
    EXPECT_EQ(Reg::GetString(root.Loc().Child(L"Holder"), L"kept"), L"1");
    EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), L"Already gone Folder " + goneFolder), log.lines.end());
}

TEST(Cleaner, RunValueTakesItsStartupSwitchesAlong) {
    const RegLoc run(RegHive::LocalMachine, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run");
    const RegLoc approved(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\Run");
    const std::wstring name = Fixture::UniqueName(L"VantorelRun");
    Fixture::SetRegistryString(run, name, L"C:\\app.exe");
    const BYTE enabled[12] = {2};
    for (const auto& twin : {approved, RegLoc(approved.Hive, approved.Path + L"32")})
        Fixture::SetRegistryValue(twin, name, REG_BINARY, enabled, sizeof enabled);
    const auto report = Cleaner::Execute({Item(LeftoverKind::RegistryValue, {}, run, name)}, L"Run test", false, false);
    EXPECT_EQ(report.Removed, 1);
    EXPECT_FALSE(Reg::GetString(run, name));
    EXPECT_FALSE(Reg::GetString(approved, name));
    EXPECT_FALSE(Reg::GetString(RegLoc(approved.Hive, approved.Path + L"32"), name));
    const std::string reg = Fixture::ReadBytes(PathUtil::Combine(report.BackupFolder, L"registry.reg"));
    const std::wstring text(reinterpret_cast<const wchar_t*>(reg.data()), reg.size() / 2);
    EXPECT_NE(text.find(name), std::wstring::npos);
    EXPECT_EQ(text.find(L"StartupApproved"), std::wstring::npos);  // the twins are not saved
}

TEST(Cleaner, ServiceTaskAndDriverFile) {
    TempFolder temp;
    const std::wstring serviceName = Fixture::UniqueName(L"VantorelCleanSvc");
    const std::wstring driver = temp.Write(L"vtdrv.sys");
    {
        UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
        UniqueServiceHandle service(::CreateServiceW(manager.get(), serviceName.c_str(), serviceName.c_str(), SERVICE_ALL_ACCESS,
                                                     SERVICE_KERNEL_DRIVER, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                                     driver.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        ASSERT_TRUE(service);
    }
    // A second service naming the same driver file, not selected: the file must stay.
    const std::wstring other = Fixture::UniqueName(L"VantorelOtherSvc");
    const RegLoc otherKey(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + other);
    Fixture::SetRegistryString(otherKey, L"ImagePath", driver, REG_EXPAND_SZ);

    // Wine's schtasks creates tasks from a definition only.
    const std::wstring task = Fixture::UniqueName(L"VantorelTask");
    const std::wstring definition = temp.Write(
        L"task.xml", "<?xml version=\"1.0\"?><Task version=\"1.2\" xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">"
                     "<Actions><Exec><Command>notepad.exe</Command></Exec></Actions></Task>");
    const auto created = Processes::Run(PathUtil::Combine(PathUtil::System32(), L"schtasks.exe"),
                                        L"/Create /TN \"" + task + L"\" /XML \"" + definition + L"\" /F",
                                        Fixture::PatienceMs(), false);
    ASSERT_EQ(created.ExitCode, 0) << Text::ToUtf8(created.Output);
    ASSERT_TRUE(Fixture::Exists(PathUtil::Combine(PathUtil::System32(), L"Tasks\\" + task)));

    const Leftover driverFile = Item(LeftoverKind::File, driver);
    auto report = Cleaner::Execute({driverFile, TaskItem(L"\\" + task), ServiceItem(serviceName),
                                    TaskItem(L"\\" + task + L"Missing")},
                                   L"Service test", true, false);
    EXPECT_EQ(report.Removed, 2);  // the service and the task
    ASSERT_EQ(report.Errors.size(), 2u);
    EXPECT_TRUE(Text::IStartsWith(report.Errors[0], L"\\" + task + L"Missing \u2014 "));
    EXPECT_EQ(report.Errors[1], driver + L" \u2014 refused: the service " + other + L" that loads this driver was not removed");
    EXPECT_TRUE(Fixture::Exists(driver));
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    EXPECT_FALSE(UniqueServiceHandle(::OpenServiceW(manager.get(), serviceName.c_str(), SERVICE_QUERY_STATUS)));
    EXPECT_FALSE(Fixture::Exists(PathUtil::Combine(PathUtil::System32(), L"Tasks\\" + task)));

    // Once no service names it, the driver goes, never through the Recycle Bin.
    Fixture::DeleteRegistryTree(otherKey);
    report = Cleaner::Execute({driverFile}, L"Driver test", true, false);
    EXPECT_EQ(report.Removed, 1);
    EXPECT_TRUE(report.NotRecycled.empty());
    EXPECT_FALSE(Fixture::Exists(driver));
}

// With the Recycle Bin chosen, a file or folder it does not take (names the shell would read as
// the user's items beside them) waits until everything else is done, then the one question
// decides: no keeps each (an error with the bin's reason, in the backup's lines and the log),
// yes deletes them for good in the same backup; no one to ask is a no.
TEST(Cleaner, WhatTheRecycleBinDoesNotTakeIsDeletedForGoodOnlyAfterOneYes) {
    TempKey root;
    TempFolder temp;
    const std::wstring file = temp / L"report.", folder = temp / L"data.";
    const std::wstring besideFile = temp.Write(L"report", "the user's"), besideFolder = temp.Write(L"data\\keep.txt", "the user's");
    for (const int round : {0, 1, 2}) {
        SCOPED_TRACE(round);
        Fixture::WriteBytes(L"\\\\?\\" + file, "program");
        ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
        Fixture::WriteBytes(L"\\\\?\\" + folder + L"\\cache.bin", "program");
        root.SetString(L"Product", L"v", L"1");
        LogLines log;
        std::vector<std::vector<std::wstring>> asked;
        PermanentQuestion ask = [&](const std::vector<RecycleBinRefusal>& refused) {
            EXPECT_FALSE(root.Loc().Child(L"Product").Exists()) << "asked after every other item";
            std::vector<std::wstring> paths;
            for (const auto& item : refused) {
                paths.push_back(item.Path);
                EXPECT_EQ(item.Reason, Win32Names::EndsInDotOrBlank);
            }
            asked.push_back(paths);
            return round == 2;
        };
        const auto report = Cleaner::Execute({Item(LeftoverKind::Folder, folder), Item(LeftoverKind::File, file),
                                              Item(LeftoverKind::RegistryKey, {}, root.Loc().Child(L"Product"))},
                                             L"Recycle test", true, false, nullptr, round == 0 ? PermanentQuestion() : ask);
        EXPECT_EQ(asked, (round == 0 ? std::vector<std::vector<std::wstring>>{}
                                     : std::vector<std::vector<std::wstring>>{{file, folder}}));
        EXPECT_EQ(Fixture::ReadBytes(besideFile), "the user's");
        EXPECT_EQ(Fixture::ReadBytes(besideFolder), "the user's");
        const std::string info = Fixture::ReadBytes(PathUtil::Combine(report.BackupFolder, L"info.txt"));
        EXPECT_NE(info.find("- RegistryKey: "), std::string::npos) << info;
        if (round < 2) {
            EXPECT_EQ(report.Removed, 1);
            ASSERT_EQ(report.Errors.size(), 2u);
            const std::wstring kept = std::wstring(L" \u2014 not removed: the Recycle Bin did not take it (") +
                                      Win32Names::EndsInDotOrBlank + L"), and deleting it permanently was declined";
            EXPECT_EQ(report.Errors[0], file + kept);
            EXPECT_EQ(report.Errors[1], folder + kept);
            EXPECT_TRUE(report.NotRecycled.empty());
            EXPECT_EQ(Fixture::ReadBytes(L"\\\\?\\" + file), "program");
            EXPECT_EQ(Fixture::ReadBytes(L"\\\\?\\" + folder + L"\\cache.bin"), "program");
            EXPECT_NE(info.find("! File: " + Text::ToUtf8(file) + " (not removed: "), std::string::npos) << info;
            EXPECT_NE(std::find(log.lines.begin(), log.lines.end(), L"FAILED File " + file + L": " + kept.substr(3)), log.lines.end());
        } else {
            EXPECT_EQ(report.Removed, 3);
            EXPECT_TRUE(report.Errors.empty());
            EXPECT_EQ(report.NotRecycled, (std::vector<std::wstring>{file, folder}));
            EXPECT_FALSE(Fixture::Exists(L"\\\\?\\" + file));
            EXPECT_FALSE(Fixture::Exists(L"\\\\?\\" + folder));
            EXPECT_NE(info.find("- Folder: " + Text::ToUtf8(folder) + " (deleted permanently: the Recycle Bin did not take it)"),
                      std::string::npos)
                << info;
        }
    }
}

TEST(Cleaner, EmptySelectionStillCommitsABackup) {
    const auto report = Cleaner::Execute({}, std::nullopt, false, false);
    EXPECT_EQ(report.Removed, 0);
    EXPECT_TRUE(Fixture::Exists(PathUtil::Combine(report.BackupFolder, L"info.txt")));
    EXPECT_FALSE(Fixture::Exists(PathUtil::Combine(report.BackupFolder, L"registry.reg")));
}

TEST(Cleaner, RefusalsAreFailures) {
    const auto report = Cleaner::Execute(
        {Item(LeftoverKind::Folder, PathUtil::Windows()), Item(LeftoverKind::RegistryKey, {}, RegLoc(RegHive::LocalMachine, L"SOFTWARE")),
         ServiceItem(L"RpcSs"), [] {
             Leftover wrongKey = ServiceItem(L"VendorSvc");
             wrongKey.Key = RegLoc(RegHive::LocalMachine, L"SOFTWARE");
             return wrongKey;
         }()},
        L"Refusals", false, false);
    EXPECT_EQ(report.Removed, 0);
    ASSERT_EQ(report.Errors.size(), 4u);
    for (const auto& error : report.Errors) EXPECT_NE(error.find(L" \u2014 "), std::wstring::npos);
    EXPECT_TRUE(PathUtil::FolderExists(PathUtil::Windows()));
    EXPECT_TRUE(RegLoc(RegHive::LocalMachine, L"SOFTWARE").Exists());
}

}  // namespace
}  // namespace Vantorel::Core
