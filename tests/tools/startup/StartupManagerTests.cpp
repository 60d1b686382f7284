// The startup manager on real Run keys, StartupApproved values and Startup folders of the test
// prefix; removals are checked in their backups and put back by the program's own restore.
#include "tools/startup/StartupManager.h"

#include "core/base/AppLog.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/ShellLink.h"
#include "support/SwappedFolder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Fixture::TempKey;

const std::wstring& Sid() { return *Reg::CurrentSid(); }
RegLoc UserRun() { return RegLoc(RegHive::Users, Sid() + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Run"); }
RegLoc UserApproved(std::wstring_view leaf) {
    return RegLoc(RegHive::Users,
                  Sid() + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\" + std::wstring(leaf));
}
RegLoc MachineApproved(std::wstring_view leaf) {
    return RegLoc(RegHive::LocalMachine,
                  L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\StartupApproved\\" + std::wstring(leaf));
}
const RegLoc kMachineRun(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
const RegLoc kMachineRun32(RegHive::LocalMachine, L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\Run");

void SetBinary(const RegLoc& key, std::wstring_view name, std::vector<uint8_t> bytes) {
    Fixture::SetRegistryValue(key, name, REG_BINARY, bytes.data(), static_cast<DWORD>(bytes.size()));
}

const StartupEntry* Find(const std::vector<StartupEntry>& list, std::wstring_view name) {
    const auto found = std::find_if(list.begin(), list.end(), [&](const StartupEntry& e) { return e.Name == name; });
    return found == list.end() ? nullptr : &*found;
}

// The newest backup with this title.
std::optional<BackupInfo> Backup(const std::wstring& title) {
    for (auto& backup : BackupStore::List())
        if (backup.Title == title) return backup;
    return std::nullopt;
}

std::wstring Utf8File(const std::wstring& file) { return Text::FromUtf8(Fixture::ReadBytes(file)); }


// Every key the tests write, emptied at the start and removed at the end.
class StartupManagerTest : public testing::Test {
protected:
    TempKey userRun_{UserRun()}, userApprovedRun_{UserApproved(L"Run")}, userApprovedFolder_{UserApproved(L"StartupFolder")};
    TempKey machineRun_{kMachineRun}, machineRun32_{kMachineRun32}, machineApprovedRun_{MachineApproved(L"Run")};
    TempKey machineApprovedFolder_{MachineApproved(L"StartupFolder")};
};

TEST_F(StartupManagerTest, RunValuesAndTheReadingRule) {
    Fixture::SetRegistryString(UserRun(), L"VtMissing", L"  \"C:\\Nowhere\\missing.exe\" /background  ");
    Fixture::SetRegistryString(UserRun(), L"VtBare", L"bareprogram.exe --tray");
    Fixture::SetRegistryString(UserRun(), L"VtExpand", L"%SystemRoot%\\system32\\cmd.exe /c exit", REG_EXPAND_SZ);
    Fixture::SetRegistryString(UserRun(), L"VtBlank", L"   ");
    Fixture::SetRegistryString(UserRun(), L"", L"C:\\default.exe");
    const DWORD number = 7;
    Fixture::SetRegistryValue(UserRun(), L"VtNumber", REG_DWORD, &number, sizeof(number));
    SetBinary(UserApproved(L"Run"), L"VtMissing", {0x03, 0, 0, 0, 1, 2, 3, 4, 5, 6, 7, 8});
    Fixture::SetRegistryValue(UserApproved(L"Run"), L"VtBare", REG_DWORD, &number, sizeof(number));  // not binary
    SetBinary(UserApproved(L"Run"), L"VtExpand", {0x03, 0, 0});  // too short to count
    Fixture::SetRegistryString(kMachineRun, L"VtMachine", L"C:\\windows\\system32\\cmd.exe");
    SetBinary(MachineApproved(L"Run"), L"VtMachine", {0x01, 0, 0, 0});
    Fixture::SetRegistryString(kMachineRun32, L"VtMachine32", L"\"C:\\Program Files (x86)\\Gone\\gone.exe\"");

    const auto list = StartupManager::Load();
    for (const wchar_t* skipped : {L"VtBlank", L"VtNumber", L""}) EXPECT_EQ(Find(list, skipped), nullptr) << skipped;

    const StartupEntry* missing = Find(list, L"VtMissing");
    ASSERT_NE(missing, nullptr);
    EXPECT_EQ(missing->Command, L"\"C:\\Nowhere\\missing.exe\" /background");
    EXPECT_EQ(missing->TargetPath, L"C:\\Nowhere\\missing.exe");
    EXPECT_TRUE(missing->Broken);
    EXPECT_FALSE(missing->Enabled);
    EXPECT_EQ(missing->Source, StartupSource::HkcuRun);
    EXPECT_EQ(missing->SourceLabel(), L"HKCU Run");
    EXPECT_EQ(missing->RunKey, UserRun());
    EXPECT_EQ(missing->ApprovedKey, UserApproved(L"Run"));
    EXPECT_EQ(missing->ApprovedValueName, L"VtMissing");
    EXPECT_EQ(missing->FilePath, std::nullopt);

    const StartupEntry* bare = Find(list, L"VtBare");
    ASSERT_NE(bare, nullptr);
    EXPECT_FALSE(bare->Broken);  // found on the search path at sign-in, if anywhere
    EXPECT_TRUE(bare->Enabled);

    const StartupEntry* expand = Find(list, L"VtExpand");
    ASSERT_NE(expand, nullptr);
    EXPECT_EQ(expand->Command, L"%SystemRoot%\\system32\\cmd.exe /c exit");
    ASSERT_TRUE(expand->TargetPath);
    EXPECT_TRUE(Text::IEquals(*expand->TargetPath, PathUtil::Combine(PathUtil::System32(), L"cmd.exe"))) << *expand->TargetPath;
    EXPECT_FALSE(expand->Broken);
    EXPECT_TRUE(expand->Enabled);

    const StartupEntry* machine = Find(list, L"VtMachine");
    ASSERT_NE(machine, nullptr);
    EXPECT_EQ(machine->SourceLabel(), L"HKLM Run (x64)");
    EXPECT_FALSE(machine->Enabled);  // an odd first byte

    const StartupEntry* machine32 = Find(list, L"VtMachine32");
    ASSERT_NE(machine32, nullptr);
    EXPECT_EQ(machine32->SourceLabel(), L"HKLM Run (x86)");
    EXPECT_EQ(machine32->ApprovedKey, MachineApproved(L"Run32"));
    EXPECT_TRUE(machine32->Broken);
    EXPECT_TRUE(machine32->Enabled);
}

TEST_F(StartupManagerTest, StartupFolderFiles) {
    TempFolder targets;
    const std::wstring tool = targets.Write(L"tool.exe");
    const std::wstring gone = targets.Write(L"gone.exe");
    const std::wstring userFolder = KnownFolderPath(FOLDERID_Startup), commonFolder = KnownFolderPath(FOLDERID_CommonStartup);
    ::SHCreateDirectoryExW(nullptr, userFolder.c_str(), nullptr);
    ::SHCreateDirectoryExW(nullptr, commonFolder.c_str(), nullptr);
    const std::wstring toolLink = PathUtil::Combine(userFolder, L"Vt Tool.lnk");
    const std::wstring goneLink = PathUtil::Combine(userFolder, L"Vt Gone.lnk");
    const std::wstring script = PathUtil::Combine(userFolder, L"Vt Script.bat");
    const std::wstring ini = PathUtil::Combine(userFolder, L"desktop.ini");
    const std::wstring common = PathUtil::Combine(commonFolder, L"Vt Common.lnk");
    Fixture::SaveShellLink(toolLink, {tool});
    Fixture::SaveShellLink(goneLink, {gone});
    Fixture::SaveShellLink(common, {tool});
    ::DeleteFileW(gone.c_str());
    Fixture::WriteBytes(script, "@echo off\r\n");
    Fixture::WriteBytes(ini, "[.ShellClassInfo]\r\n");
    SetBinary(UserApproved(L"StartupFolder"), L"Vt Script.bat", {0x03, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});

    const auto list = StartupManager::Load();
    for (const auto& file : {toolLink, goneLink, script, ini, common}) ::DeleteFileW(file.c_str());

    EXPECT_EQ(Find(list, L"desktop"), nullptr);
    const StartupEntry* link = Find(list, L"Vt Tool");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(Text::IEquals(link->Command, tool)) << link->Command;
    EXPECT_EQ(link->TargetPath, link->Command);
    EXPECT_EQ(link->FilePath, toolLink);
    EXPECT_EQ(link->ApprovedValueName, L"Vt Tool.lnk");
    EXPECT_EQ(link->SourceLabel(), L"Startup (User)");
    EXPECT_EQ(link->ApprovedKey, UserApproved(L"StartupFolder"));
    EXPECT_TRUE(link->RunKey.Path.empty());
    EXPECT_FALSE(link->Broken);
    EXPECT_TRUE(link->Enabled);

    const StartupEntry* broken = Find(list, L"Vt Gone");
    ASSERT_NE(broken, nullptr);
    EXPECT_TRUE(broken->Broken);

    const StartupEntry* bat = Find(list, L"Vt Script");
    ASSERT_NE(bat, nullptr);
    EXPECT_EQ(bat->Command, script);
    EXPECT_FALSE(bat->Broken);
    EXPECT_FALSE(bat->Enabled);

    const StartupEntry* shared = Find(list, L"Vt Common");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(shared->SourceLabel(), L"Startup (All Users)");
    EXPECT_EQ(shared->ApprovedKey, MachineApproved(L"StartupFolder"));
}

TEST_F(StartupManagerTest, SortedByNameOrdinallyIgnoringCase) {
    for (const wchar_t* name : {L"vtzulu", L"\u00C4vt", L"VtAlpha", L"vtbeta"})
        Fixture::SetRegistryString(UserRun(), name, L"C:\\windows\\system32\\cmd.exe");
    const auto list = StartupManager::Load();
    std::vector<std::wstring> ours;
    for (const auto& e : list)
        if (Text::IContains(e.Name, L"vt")) ours.push_back(e.Name);
    // Ordinal after case folding: a letter with a diaeresis comes after z, whatever the locale.
    EXPECT_EQ(ours, (std::vector<std::wstring>{L"VtAlpha", L"vtbeta", L"vtzulu", L"\u00C4vt"}));
    for (size_t i = 1; i < list.size(); ++i) EXPECT_LE(Text::ICompare(list[i - 1].Name, list[i].Name), 0);
}

TEST_F(StartupManagerTest, SetEnabledWritesWhatTaskManagerWrites) {
    Fixture::SetRegistryString(kMachineRun32, L"VtSwitch", L"C:\\windows\\system32\\cmd.exe");
    Fixture::DeleteRegistryTree(MachineApproved(L"Run32"));
    auto list = StartupManager::Load();
    const StartupEntry* found = Find(list, L"VtSwitch");
    ASSERT_NE(found, nullptr);
    StartupEntry entry = *found;

    FILETIME before{}, after{};
    ::GetSystemTimeAsFileTime(&before);
    ASSERT_EQ(StartupManager::SetEnabled(entry, false), std::nullopt);
    ::GetSystemTimeAsFileTime(&after);
    EXPECT_FALSE(entry.Enabled);
    auto value = Reg::GetValue(MachineApproved(L"Run32"), L"VtSwitch");  // the key was created
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Type, static_cast<DWORD>(REG_BINARY));
    ASSERT_EQ(value->Data.size(), 12u);
    EXPECT_EQ(std::vector<uint8_t>(value->Data.begin(), value->Data.begin() + 4), (std::vector<uint8_t>{3, 0, 0, 0}));
    uint64_t written = 0;
    for (int i = 7; i >= 0; --i) written = (written << 8) | value->Data[4 + i];
    auto ticks = [](const FILETIME& t) { return (static_cast<uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime; };
    EXPECT_GE(written, ticks(before));
    EXPECT_LE(written, ticks(after));
    list = StartupManager::Load();
    EXPECT_FALSE(Find(list, L"VtSwitch")->Enabled);

    ASSERT_EQ(StartupManager::SetEnabled(entry, true), std::nullopt);
    EXPECT_TRUE(entry.Enabled);
    value = Reg::GetValue(MachineApproved(L"Run32"), L"VtSwitch");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->Data, (std::vector<uint8_t>{2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0}));
    // The Run value itself is never touched.
    EXPECT_EQ(Reg::GetString(kMachineRun32, L"VtSwitch"), L"C:\\windows\\system32\\cmd.exe");
}

TEST_F(StartupManagerTest, RemovingARunValueBacksUpBothValues) {
    const std::wstring command = L"\"C:\\Tools\\agent.exe\" --quiet";
    Fixture::SetRegistryString(UserRun(), L"VtAgent", command);
    SetBinary(UserApproved(L"Run"), L"VtAgent", {0x03, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9});
    auto list = StartupManager::Load();
    ASSERT_NE(Find(list, L"VtAgent"), nullptr);
    ASSERT_EQ(StartupManager::Remove(*Find(list, L"VtAgent")), std::nullopt);
    EXPECT_EQ(Reg::GetValue(UserRun(), L"VtAgent"), std::nullopt);
    EXPECT_EQ(Reg::GetValue(UserApproved(L"Run"), L"VtAgent"), std::nullopt);

    const auto backup = Backup(L"Startup VtAgent");
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->HasRegistry);
    EXPECT_EQ(backup->ItemCount, 1);
    const std::wstring info = Utf8File(PathUtil::Combine(backup->Folder, L"info.txt"));
    EXPECT_NE(info.find(L"- StartupKey: HKU\\" + UserRun().Path + L" -> VtAgent\r\n"), std::wstring::npos) << info;
    ASSERT_EQ(BackupStore::Restore(*backup), std::nullopt);
    EXPECT_EQ(Reg::GetString(UserRun(), L"VtAgent"), command);
    const auto approved = Reg::GetValue(UserApproved(L"Run"), L"VtAgent");
    ASSERT_TRUE(approved);
    EXPECT_EQ(approved->Data, (std::vector<uint8_t>{0x03, 0, 0, 0, 9, 9, 9, 9, 9, 9, 9, 9}));
}

TEST_F(StartupManagerTest, ANameCannotForgeLinesOfTheBackupOrTheLog) {
    const std::wstring name = L"VtForge\r\n- StartupKey: HKLM\\Fake -> forged";
    Fixture::SetRegistryString(UserRun(), name, L"C:\\Tools\\agent.exe");
    auto list = StartupManager::Load();
    ASSERT_NE(Find(list, name), nullptr);
    ASSERT_EQ(StartupManager::Remove(*Find(list, name)), std::nullopt);
    const auto backup = Backup(L"Startup " + Text::OneLine(name));
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->ItemCount, 1);
    const std::wstring info = Utf8File(PathUtil::Combine(backup->Folder, L"info.txt"));
    EXPECT_NE(info.find(L" -> VtForge\\r\\n- StartupKey: HKLM\\Fake -> forged\r\n"), std::wstring::npos) << Text::ToUtf8(info);
    const std::wstring log = Utf8File(AppLog::CurrentFile());
    EXPECT_NE(log.find(L"Startup removed: VtForge\\r\\n- StartupKey"), std::wstring::npos);
}

TEST_F(StartupManagerTest, AStartupFileIsNeverDeletedThroughAFolderSwappedForALink) {
    // The Startup folder was swapped for a junction since the list was read.
    TempFolder temp;
    const std::wstring file = temp.Write(L"Startup\\Vt Agent.cmd", "must stay");
    StartupEntry entry;
    entry.Name = L"Vt Agent";
    entry.FilePath = file;
    entry.ApprovedValueName = L"Vt Agent.cmd";
    entry.Source = StartupSource::UserStartupFolder;
    entry.ApprovedKey = UserApproved(L"StartupFolder");
    Fixture::SwappedFolder files(L"Startup");

    const auto refused = StartupManager::Remove(entry, files);
    ASSERT_TRUE(refused);
    EXPECT_TRUE(refused->starts_with(L"Could not delete " + file + L": ")) << Text::ToUtf8(*refused);
    EXPECT_EQ(Fixture::ReadBytes(file), "must stay");
    EXPECT_GT(files.LinkSeen, 0);
    EXPECT_EQ(files.OpenedBelow, std::vector<std::wstring>{});
}

TEST_F(StartupManagerTest, RemovingAStartupFileKeepsACopyInTheBackup) {
    const std::wstring folder = KnownFolderPath(FOLDERID_CommonStartup);
    ::SHCreateDirectoryExW(nullptr, folder.c_str(), nullptr);
    const std::wstring file = PathUtil::Combine(folder, L"Vt Launcher.cmd");
    const std::string content = "@start \"\" \"C:\\Tools\\launcher.exe\"\r\n";
    Fixture::WriteBytes(file, content);
    ::SetFileAttributesW(file.c_str(), FILE_ATTRIBUTE_READONLY);
    SetBinary(MachineApproved(L"StartupFolder"), L"Vt Launcher.cmd", {0x02, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    auto list = StartupManager::Load();
    ASSERT_NE(Find(list, L"Vt Launcher"), nullptr);
    ASSERT_EQ(StartupManager::Remove(*Find(list, L"Vt Launcher")), std::nullopt);
    EXPECT_FALSE(Fixture::Exists(file));
    EXPECT_EQ(Reg::GetValue(MachineApproved(L"StartupFolder"), L"Vt Launcher.cmd"), std::nullopt);

    const auto backup = Backup(L"Startup Vt Launcher");
    ASSERT_TRUE(backup);
    const std::wstring info = Utf8File(PathUtil::Combine(backup->Folder, L"info.txt"));
    EXPECT_NE(info.find(L"- StartupFile: " + file + L"\r\n  copy: StartupFile\\Vt Launcher.cmd\r\n"), std::wstring::npos)
        << info;
    EXPECT_EQ(Fixture::ReadBytes(PathUtil::Combine(backup->Folder, L"StartupFile\\Vt Launcher.cmd")), content);
    ASSERT_EQ(BackupStore::Restore(*backup), std::nullopt);
    EXPECT_TRUE(Reg::GetValue(MachineApproved(L"StartupFolder"), L"Vt Launcher.cmd"));
}

}  // namespace
}  // namespace Vantorel::Core
