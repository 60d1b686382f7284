#include "core/uninstall/UninstallRunner.h"

#include "core/base/AppLog.h"
#include "core/backups/BackupStore.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempKey;

const RegLoc kUninstall(RegHive::LocalMachine, L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall");

ProgramEntry EntryAt(const RegLoc& key, std::wstring name) {
    ProgramEntry entry;
    entry.DisplayName = std::move(name);
    entry.KeyName = key.Leaf();
    entry.Location = key;
    return entry;
}

// The one backup whose title is the given one.
std::optional<BackupInfo> BackupTitled(const std::wstring& title) {
    std::optional<BackupInfo> found;
    for (const auto& backup : BackupStore::List()) {
        if (backup.Title != title) continue;
        if (found) return std::nullopt;
        found = backup;
    }
    return found;
}

std::wstring FileText(const std::wstring& file) {
    const std::string bytes = Fixture::ReadBytes(file);
    if (bytes.size() >= 2 && static_cast<unsigned char>(bytes[0]) == 0xFF && static_cast<unsigned char>(bytes[1]) == 0xFE)
        return Text::FromUtf16Le(std::string_view(bytes).substr(2));
    if (bytes.size() >= 3 && bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) return Text::FromUtf8(std::string_view(bytes).substr(3));
    return Text::FromUtf8(bytes);
}

class UninstallRemoveEntryTest : public testing::Test {
protected:
    void SetUp() override {
        subscription_ = AppLog::Line().Subscribe([this](const std::wstring& line) { log_.push_back(line.substr(21)); });
    }
    std::vector<std::wstring> log_;
    Subscription subscription_;
};

TEST_F(UninstallRemoveEntryTest, BacksUpThenRemovesTheWholeKey) {
    TempKey key(kUninstall.Child(Fixture::UniqueName(L"VantorelRemove")));
    key.SetString({}, L"DisplayName", L"Remove Me");
    key.SetString(L"Extra\\Deeper", L"Note", L"kept in the backup");
    const std::wstring name = L"HKLM\\" + key.Loc().Path;

    EXPECT_EQ(UninstallRunner::RemoveEntry(EntryAt(key.Loc(), L"Remove Me")), std::nullopt);
    EXPECT_FALSE(key.Loc().Exists());
    EXPECT_EQ(log_.back(), L"Removed entry " + name);

    const auto backup = BackupTitled(L"Entry Remove Me");
    ASSERT_TRUE(backup);
    EXPECT_TRUE(backup->HasRegistry);
    EXPECT_EQ(backup->ItemCount, 1);
    EXPECT_NE(FileText(backup->Folder + L"\\info.txt").find(L"- RegistryKey: " + name + L"\r\n"), std::wstring::npos);
    const std::wstring reg = FileText(backup->Folder + L"\\registry.reg");
    EXPECT_NE(reg.find(L"[HKEY_LOCAL_MACHINE\\" + key.Loc().Path + L"\\Extra\\Deeper]"), std::wstring::npos);
    EXPECT_NE(reg.find(L"kept in the backup"), std::wstring::npos);
}

TEST_F(UninstallRemoveEntryTest, KeyAlreadyGoneStillCountsAsRemoved) {
    const RegLoc gone = kUninstall.Child(Fixture::UniqueName(L"VantorelGone"));
    EXPECT_EQ(UninstallRunner::RemoveEntry(EntryAt(gone, L"Already Gone")), std::nullopt);
    EXPECT_EQ(log_.back(), L"Removed entry HKLM\\" + gone.Path);
    const auto backup = BackupTitled(L"Entry Already Gone");
    ASSERT_TRUE(backup);
    EXPECT_FALSE(backup->HasRegistry);
    EXPECT_FALSE(Fixture::Exists(backup->Folder + L"\\registry.reg"));
}

TEST_F(UninstallRemoveEntryTest, KeyThatCannotBeRemovedIsReportedNotLoggedAsRemoved) {
    TempKey parent(kUninstall.Child(Fixture::UniqueName(L"VantorelStuck")));
    parent.SetString(L"Entry", L"DisplayName", L"Stuck");
    const RegLoc entry = parent.Loc().Child(L"Entry");
    // Everyone may read the entry (the backup does), no one may delete it. SYSTEM owns it: Wine
    // lets an owner delete whatever the access list says. It stays for the throw-away prefix.
    ASSERT_EQ(Fixture::SetKeySecurity(entry, L"O:SYD:P(A;;KR;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));
    const auto error = UninstallRunner::RemoveEntry(EntryAt(entry, L"Stuck"));

    ASSERT_TRUE(error);
    EXPECT_NE(error->find(entry.Path), std::wstring::npos) << Text::ToUtf8(*error);
    EXPECT_TRUE(entry.Exists());
    for (const auto& line : log_) EXPECT_EQ(line.find(L"Removed entry"), std::wstring::npos) << Text::ToUtf8(line);
    // The backup was still made before the attempt.
    EXPECT_TRUE(BackupTitled(L"Entry Stuck"));
}

TEST_F(UninstallRemoveEntryTest, NamesWithLineBreaksCannotForgeLogOrBackupLines) {
    // Key names may hold any character but the backslash; display names anything at all.
    const std::wstring leaf = Fixture::UniqueName(L"VantorelForged") + L"\r\n- RegistryKey: HKLM\\SOFTWARE";
    TempKey key(kUninstall.Child(leaf));
    key.SetString({}, L"DisplayName", L"x");
    const std::wstring display = L"Forged\r\n2025-01-01 00:00:00  Removed entry \u202Eexe.txt";

    EXPECT_EQ(UninstallRunner::RemoveEntry(EntryAt(key.Loc(), display)), std::nullopt);
    EXPECT_FALSE(key.Loc().Exists());
    ASSERT_FALSE(log_.empty());
    EXPECT_EQ(log_.back(), L"Removed entry " + Text::OneLine(L"HKLM\\" + key.Loc().Path));
    EXPECT_EQ(log_.back().find_first_of(L"\r\n"), std::wstring::npos);

    const auto backup = BackupTitled(Text::OneLine(L"Entry " + display));
    ASSERT_TRUE(backup);
    EXPECT_EQ(backup->ItemCount, 1);  // the name's own "- " line is not counted
    const std::wstring info = FileText(backup->Folder + L"\\info.txt");
    EXPECT_NE(info.find(L"\r\n- RegistryKey: " + Text::OneLine(L"HKLM\\" + key.Loc().Path) + L"\r\n"), std::wstring::npos);
    EXPECT_EQ(info.find(L"\u202E"), std::wstring::npos);
}

TEST_F(UninstallRemoveEntryTest, RefusesAHiveRootOrTopLevelKey) {
    EXPECT_TRUE(UninstallRunner::RemoveEntry(EntryAt(RegLoc(RegHive::LocalMachine, L"SOFTWARE"), L"Top")));
    EXPECT_TRUE(RegLoc(RegHive::LocalMachine, L"SOFTWARE").Exists());
    EXPECT_TRUE(log_.empty());
}

}  // namespace
}  // namespace Vantorel::Core
