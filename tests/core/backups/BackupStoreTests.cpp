#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/backups/BackupSession.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

const BackupInfo* Find(const std::vector<BackupInfo>& list, const std::wstring& folder) {
    for (const auto& info : list)
        if (Text::IEquals(info.Folder, folder)) return &info;
    return nullptr;
}
// The pointer would outlive a temporary list.
const BackupInfo* Find(std::vector<BackupInfo>&&, const std::wstring&) = delete;

TEST(BackupStoreList, ReadsTitlesCountsAndDatesNewestFirst) {
    Fixture::TempKey key;
    key.SetDword(L"", L"v", 1);
    BackupSession withRegistry(L"Cleaner: Foo/Bar");
    ASSERT_TRUE(withRegistry.SaveKey(key.Loc()));
    withRegistry.Info() += L"- RegistryKey: a\r\n- File: b\r\n! Folder: c\r\n";
    withRegistry.Commit();
    BackupSession nothingSaved(std::nullopt);
    ASSERT_TRUE(nothingSaved.SaveKey(key.Loc().Child(L"missing")));
    nothingSaved.Commit();
    // A folder with a date of its own choosing, and one whose date does not parse.
    const std::wstring old = PathUtil::Combine(BackupStore::Folder(), Fixture::UniqueName(L"20000101-000000 Old"));
    const std::wstring odd = PathUtil::Combine(BackupStore::Folder(), Fixture::UniqueName(L"odd"));
    ::CreateDirectoryW(old.c_str(), nullptr);
    ::CreateDirectoryW(odd.c_str(), nullptr);
    Fixture::WriteBytes(PathUtil::Combine(old, L"info.txt"), "\xEF\xBB\xBFTitle=Old one\r\nDate=2000-01-01 00:00:00\r\n\r\n- x\r\n");
    Fixture::WriteBytes(PathUtil::Combine(odd, L"info.txt"), "Date=yesterday\r\n");

    const auto list = BackupStore::List();
    const BackupInfo* saved = Find(list, withRegistry.Folder());
    ASSERT_TRUE(saved);
    EXPECT_EQ(saved->Title, L"Cleaner: Foo/Bar");
    EXPECT_EQ(saved->ItemCount, 2);
    EXPECT_TRUE(saved->HasRegistry);
    const BackupInfo* empty = Find(list, nothingSaved.Folder());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Title, L"");
    EXPECT_FALSE(empty->HasRegistry);
    EXPECT_EQ(BackupStore::Restore(*empty), L"no registry backup in this folder");
    const BackupInfo* oldest = Find(list, old);
    ASSERT_TRUE(oldest);
    EXPECT_EQ(oldest->Title, L"Old one");
    EXPECT_EQ(oldest->DateText(), L"2000-01-01 00:00");
    EXPECT_EQ(&list.back(), oldest);
    const BackupInfo* undated = Find(list, odd);
    ASSERT_TRUE(undated);
    EXPECT_EQ(undated->Title, odd.substr(odd.rfind(L'\\') + 1));
    EXPECT_GT(undated->Date.Year, 2000);  // its creation time
    for (size_t i = 1; i < list.size(); ++i) EXPECT_FALSE(BackupInfo::NewerFirst(list[i], list[i - 1]));
    for (const auto& folder : {withRegistry.Folder(), nothingSaved.Folder(), old, odd}) Fixture::RemoveTree(folder);
}

// The backups folder of an earlier version, or one planted open: listing it (the Backups & log
// page, the tweaks' look for earlier applies) gives it back to administrators, as making a
// backup does. Wine keeps no access list but the Unix mode bits of what everyone may do, so
// that users may no longer read it shows only on Windows (the rule itself: FolderSecurity);
// that they may no longer write it shows here.
TEST(BackupStoreList, AFolderOthersMayChangeIsMendedWhenListedAndNoneIsMade) {
    Fixture::RemoveTree(BackupStore::Folder());
    (void)BackupStore::List();
    EXPECT_FALSE(Fixture::Exists(BackupStore::Folder()));

    ASSERT_EQ(AppPaths::EnsureSecureFolder(AppPaths::Data()), std::nullopt);
    ASSERT_TRUE(::CreateDirectoryW(BackupStore::Folder().c_str(), nullptr));
    ASSERT_EQ(Fixture::SetSecurity(BackupStore::Folder(), L"O:BUD:P(A;OICI;FA;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_FALSE(AppPaths::IsTrustedItem(BackupStore::Folder()));
    (void)BackupStore::List();
    EXPECT_TRUE(AppPaths::IsTrustedItem(BackupStore::Folder()));
    Fixture::RemoveTree(BackupStore::Folder());
}

TEST(BackupStoreRestore, PutsTheKeyBackAndLogsIt) {
    Fixture::TempKey key;
    key.SetString(L"sub", L"Path", L"C:\\Program Files\\Vendor");
    BackupSession session(L"Restore me");
    ASSERT_TRUE(session.SaveKey(key.Loc()));
    session.Commit();
    Fixture::DeleteRegistryTree(key.Loc());
    const auto list = BackupStore::List();
    const BackupInfo* info = Find(list, session.Folder());
    ASSERT_TRUE(info);
    EXPECT_FALSE(BackupStore::Restore(*info));
    EXPECT_EQ(Reg::GetString(key.Loc().Child(L"sub"), L"Path"), L"C:\\Program Files\\Vendor");
    const std::string log = Fixture::ReadBytes(AppLog::CurrentFile());
    EXPECT_NE(log.find("Restore Restore me: exit 0"), std::string::npos);
    Fixture::RemoveTree(session.Folder());
}

// A change that creates values (as a tweak's apply does) is undone by its backup's restore: what
// did not exist before is removed again, and what did comes back as it was.
TEST(BackupStoreRestore, ValuesThatDidNotExistAreRemovedAgain) {
    Fixture::TempKey key;
    key.SetDword(L"", L"Kept", 1);
    const RegLoc created = key.Loc().Child(L"Created by the change");
    BackupSession session(L"Created values");
    for (const auto& [location, name] : {std::pair{key.Loc(), L"Kept"}, std::pair{key.Loc(), L"New"},
                                         std::pair{key.Loc(), L""}, std::pair{created, L"Inside"}})
        ASSERT_TRUE(session.SaveValue(location, name));
    session.Commit();
    key.SetDword(L"", L"Kept", 2);
    key.SetDword(L"", L"New", 3);
    key.SetString(L"", L"", L"default");
    key.SetDword(L"Created by the change", L"Inside", 4);
    key.SetDword(L"", L"Untouched", 5);  // never saved: a restore leaves it alone

    const auto list = BackupStore::List();
    const BackupInfo* info = Find(list, session.Folder());
    ASSERT_TRUE(info);
    const auto error = BackupStore::Restore(*info);
    EXPECT_FALSE(error) << Text::ToUtf8(*error);
    EXPECT_EQ(Reg::GetString(key.Loc(), L"Kept"), L"1");
    EXPECT_FALSE(Reg::GetString(key.Loc(), L"New"));
    EXPECT_FALSE(Reg::GetString(key.Loc(), L""));
    EXPECT_FALSE(Reg::GetString(created, L"Inside"));
    EXPECT_EQ(Reg::GetString(key.Loc(), L"Untouched"), L"5");

    // A value that came back is a restore that did not put back the earlier state.
    {
        Fixture::ToolRecorder reg(L"reg");
        reg.Answer(0);
        key.SetDword(L"", L"New", 3);
        const auto incomplete = BackupStore::Restore(*info);
        ASSERT_TRUE(incomplete);
        EXPECT_NE(incomplete->find(L"New"), std::wstring::npos) << Text::ToUtf8(*incomplete);
    }
    Fixture::RemoveTree(session.Folder());
}

DWORD ValueSize(const RegLoc& key, const wchar_t* name) {
    DWORD size = 0;
    const auto handle = key.Open();
    if (!handle || ::RegQueryValueExW(handle.get(), name, nullptr, nullptr, nullptr, &size) != ERROR_SUCCESS) return 0;
    return size;
}

// A committed backup of a key holding a 52-byte binary value and a dword; the key is then
// deleted, so that a restore has something to put back.
class BackupStoreRestoreTest : public testing::Test {
protected:
    void SetUp() override {
        std::string blob;
        for (int i = 0; i < 52; ++i) blob.push_back(static_cast<char>(i * 7));
        key_.SetRaw(L"", L"Blob", REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
        key_.SetDword(L"", L"Count", 7);
        session_.emplace(L"Restore check");
        ASSERT_TRUE(session_->SaveKey(key_.Loc()));
        session_->Commit();
        Fixture::DeleteRegistryTree(key_.Loc());
        info_.Folder = session_->Folder();
        info_.Title = L"Restore check";
    }
    void TearDown() override { Fixture::RemoveTree(session_->Folder()); }

    std::wstring RegFile() const { return PathUtil::Combine(session_->Folder(), L"registry.reg"); }
    std::wstring InfoFile() const { return PathUtil::Combine(session_->Folder(), L"info.txt"); }
    std::string Written() const { return "\xFF\xFE" + Text::ToUtf16Le(session_->Reg()); }
    // As a backup made before registry.reg's size and checksum were recorded.
    void DropRecord() const {
        std::string info = Fixture::ReadBytes(InfoFile());
        const size_t at = info.find("Registry=");
        ASSERT_NE(at, std::string::npos);
        info.erase(at, info.find("\r\n", at) + 2 - at);
        Fixture::WriteBytes(InfoFile(), info);
    }

    Fixture::TempKey key_;
    std::optional<BackupSession> session_;
    BackupInfo info_;
};

TEST_F(BackupStoreRestoreTest, InfoRecordsTheSizeAndChecksumOfRegistryReg) {
    const auto list = BackupStore::List();
    const BackupInfo* listed = Find(list, session_->Folder());
    ASSERT_TRUE(listed);
    ASSERT_TRUE(listed->RegistryRecord) << Fixture::ReadBytes(InfoFile());
    const auto record = RegistryFileRecord::Parse(*listed->RegistryRecord);
    ASSERT_TRUE(record);
    EXPECT_EQ(record->Size, Written().size());
    EXPECT_EQ(Fixture::ReadBytes(RegFile()), Written());
    EXPECT_EQ(record->Sha256.size(), 64u);
    EXPECT_EQ(listed->ItemCount, 0);  // the record is not an item
}

TEST_F(BackupStoreRestoreTest, ReportsWhatRegSaysWhenTheImportFails) {
    Fixture::ToolRecorder reg(L"reg");
    reg.Answer(1, "ERROR: Error accessing the registry.\r\n");
    EXPECT_EQ(BackupStore::Restore(info_), L"ERROR: Error accessing the registry.");
    // It was reg.exe that failed, on the checked file, not a check before it.
    EXPECT_EQ(reg.Calls(), std::vector<std::wstring>{L"import \"" + RegFile() + L"\""});

    reg.Answer(5);
    EXPECT_EQ(BackupStore::Restore(info_), L"reg import failed with exit code 5.");
}

TEST_F(BackupStoreRestoreTest, AnImportThatPutsBackLessIsAFailure) {
    {
        // reg.exe says it succeeded but imports nothing.
        Fixture::ToolRecorder reg(L"reg");
        reg.Answer(0, "The operation completed successfully.\r\n");
        const auto error = BackupStore::Restore(info_);
        ASSERT_TRUE(error);
        EXPECT_TRUE(error->starts_with(L"The restore is incomplete: 3 of 3 keys and values")) << Text::ToUtf8(*error);
        EXPECT_NE(error->find(key_.Loc().Display()), std::wstring::npos) << Text::ToUtf8(*error);
        ASSERT_EQ(reg.Calls().size(), 1u);
    }
    // A value that came back different counts too.
    key_.SetDword(L"", L"Count", 8);
    const auto error = BackupStore::Restore(info_);
    EXPECT_FALSE(error) << Text::ToUtf8(*error);  // the real import puts 7 back over 8
    EXPECT_EQ(Reg::GetString(key_.Loc(), L"Count"), L"7");
    EXPECT_EQ(ValueSize(key_.Loc(), L"Blob"), 52u);
}

TEST_F(BackupStoreRestoreTest, DamagedOrForeignFilesAreRefusedBeforeTheImport) {
    const std::wstring head = L"Windows Registry Editor Version 5.00\r\n\r\n";
    const std::wstring keyLine = L"[HKEY_LOCAL_MACHINE\\" + key_.Loc().Path + L"]\r\n";
    Fixture::TempKey existing;
    existing.SetDword(L"", L"Keep", 1);
    const std::string written = Written();
    // Cut inside the continuation of the 52-byte value: reg.exe would import part of it.
    const size_t cut = written.find(Text::ToUtf16Le(L",\\\r\n  ")) + 14;
    struct Case {
        std::string File;
        std::wstring_view Why;
    };
    const Case cases[] = {
        {written.substr(0, cut), L"cut short"},
        {"\xFF\xFE" + Text::ToUtf16Le(head + keyLine + L"\"a\"=hex:zz,01\r\n\r\n"), L"line 4: a byte list is malformed"},
        {"\xFF\xFE" + Text::ToUtf16Le(head + keyLine + L"\"a\"=\"no end\r\n\r\n"), L"line 4: a text value is malformed"},
        {"\xFF\xFE" + Text::ToUtf16Le(head + L"[HKEY_CURRENT_USER\\Software\\Vantorel planted]\r\n\"a\"=dword:00000001\r\n\r\n"),
         L"outside HKEY_LOCAL_MACHINE"},
        {"\xFF\xFE" + Text::ToUtf16Le(head + L"[HKEY_CLASSES_ROOT\\.vantorelplanted]\r\n@=\"x\"\r\n\r\n"), L"outside HKEY_LOCAL_MACHINE"},
        {"\xFF\xFE" + Text::ToUtf16Le(head + L"[-HKEY_LOCAL_MACHINE\\" + existing.Loc().Path + L"]\r\n\r\n"), L"deletes a key"},
        {"", L"the file is empty"},
    };
    std::vector<std::wstring> log;
    const auto subscription = AppLog::Line().Subscribe([&log](const std::wstring& line) { log.push_back(line.substr(21)); });
    for (bool record : {false, true}) {
        if (!record) DropRecord();
        for (const auto& c : cases) {
            Fixture::WriteBytes(RegFile(), c.File);
            if (record) {
                // The backup's own record no longer fits the file, whatever the file holds.
                const auto error = BackupStore::Restore(info_);
                ASSERT_TRUE(error);
                EXPECT_NE(error->find(L"is damaged"), std::wstring::npos) << Text::ToUtf8(*error);
                continue;
            }
            const auto error = BackupStore::Restore(info_);
            ASSERT_TRUE(error) << Text::ToUtf8(c.Why);
            EXPECT_TRUE(error->starts_with(L"Refused: ")) << Text::ToUtf8(*error);
            EXPECT_NE(error->find(c.Why), std::wstring::npos) << Text::ToUtf8(*error);
        }
        session_->Commit();  // writes the record again
    }
    EXPECT_FALSE(key_.Loc().Exists());
    EXPECT_EQ(Reg::GetString(existing.Loc(), L"Keep"), L"1");
    EXPECT_FALSE(RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Classes\\.vantorelplanted").Exists());
    // Every refusal was logged; reg.exe never ran.
    EXPECT_EQ(log.size(), 2 * std::size(cases));
    for (const auto& line : log) EXPECT_TRUE(line.starts_with(L"Restore Restore check: Refused: ")) << Text::ToUtf8(line);
}

TEST_F(BackupStoreRestoreTest, AChangedFileOrRecordIsRefused) {
    // Still well-formed, but not what the backup wrote.
    std::string changed = Written();
    const size_t digit = changed.find(Text::ToUtf16Le(L"dword:00000007")) + 26;
    changed[digit] = '8';
    Fixture::WriteBytes(RegFile(), changed);
    auto error = BackupStore::Restore(info_);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(L"checksum differs"), std::wstring::npos) << Text::ToUtf8(*error);
    EXPECT_FALSE(key_.Loc().Exists());

    Fixture::WriteBytes(RegFile(), Written());
    std::string info = Fixture::ReadBytes(InfoFile());
    info.replace(info.find(" bytes, SHA-256 "), 2, "x ");
    Fixture::WriteBytes(InfoFile(), info);
    error = BackupStore::Restore(info_);
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(L"record of it in info.txt is damaged"), std::wstring::npos) << Text::ToUtf8(*error);
    EXPECT_FALSE(key_.Loc().Exists());
}

TEST_F(BackupStoreRestoreTest, ABackupWithoutARecordStillRestores) {
    DropRecord();
    EXPECT_EQ(BackupStore::Restore(info_), std::nullopt);
    EXPECT_EQ(Reg::GetString(key_.Loc(), L"Count"), L"7");
}

TEST_F(BackupStoreRestoreTest, PlantedFilesThatUsersCouldWriteAreRefused) {
    // Everyone may write them: a standard user could have put them there.
    for (const std::wstring& planted : {RegFile(), InfoFile()}) {
        ASSERT_EQ(Fixture::SetSecurity(planted, L"O:BUD:P(A;;FA;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));
        ASSERT_FALSE(AppPaths::IsTrustedItem(planted));
        Fixture::ToolRecorder reg(L"reg");
        const auto error = BackupStore::Restore(info_);
        ASSERT_TRUE(error);
        EXPECT_EQ(*error, L"Refused: " + planted + L" may have been written by users other than administrators.");
        EXPECT_TRUE(reg.Calls().empty());
        ASSERT_EQ(Fixture::SetSecurity(planted, L"O:BAD:P(A;;FA;;;BA)(A;;FA;;;SY)"), static_cast<DWORD>(ERROR_SUCCESS));
    }
    EXPECT_FALSE(key_.Loc().Exists());
    EXPECT_EQ(BackupStore::Restore(info_), std::nullopt);
    EXPECT_TRUE(key_.Loc().Exists());
}

// A backup whose operation was killed before the commit: info.txt written ahead lists it with
// its title and the items done so far, marked interrupted; a registry.reg cut by a power loss
// gives back its complete blocks, and the restore says so and names the block that was cut.
TEST(BackupStoreInterrupted, ListedAsInterruptedAndRestoredUpToTheCut) {
    Fixture::TempKey first, second;
    first.SetDword(L"", L"One", 1);
    second.SetString(L"", L"Two", L"two");
    std::wstring folder;
    {
        BackupSession session(L"Killed cleaner");
        ASSERT_TRUE(session.SaveKey(first.Loc()));
        ASSERT_TRUE(session.SaveKey(second.Loc()));
        session.Info() += L"- RegistryKey: first\r\n";
        folder = session.Folder();
    }  // never committed, as after a kill
    Fixture::DeleteRegistryTree(first.Loc());
    Fixture::DeleteRegistryTree(second.Loc());

    const auto list = BackupStore::List();
    const BackupInfo* listed = Find(list, folder);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->Interrupted);
    EXPECT_EQ(listed->Title, L"Killed cleaner");
    EXPECT_EQ(listed->ItemCount, 1);

    const std::wstring file = PathUtil::Combine(folder, L"registry.reg");
    const std::string whole = Fixture::ReadBytes(file);
    const size_t cut = whole.find(Text::ToUtf16Le(L"\"Two\"")) + 6;
    Fixture::WriteBytes(file, whole.substr(0, cut));
    std::wstring notice;
    const auto error = BackupStore::Restore(*listed, &notice);
    EXPECT_EQ(error, std::nullopt) << Text::ToUtf8(error.value_or(L""));
    EXPECT_EQ(Reg::GetString(first.Loc(), L"One"), L"1");
    EXPECT_FALSE(second.Loc().Exists());
    EXPECT_NE(notice.find(L"interrupted"), std::wstring::npos) << Text::ToUtf8(notice);
    EXPECT_NE(notice.find(L"[HKEY_LOCAL_MACHINE\\" + second.Loc().Path + L"] was cut short"), std::wstring::npos)
        << Text::ToUtf8(notice);
    EXPECT_FALSE(Fixture::Exists(PathUtil::Combine(folder, L"registry-complete-part.reg")));

    // Whole again, it restores everything, still said to come from an interrupted backup.
    Fixture::WriteBytes(file, whole);
    EXPECT_EQ(BackupStore::Restore(*listed, &notice), std::nullopt);
    EXPECT_EQ(Reg::GetString(second.Loc(), L"Two"), L"two");
    EXPECT_NE(notice.find(L"interrupted"), std::wstring::npos);
    EXPECT_EQ(notice.find(L"cut short"), std::wstring::npos);
    Fixture::RemoveTree(folder);
}

// Earlier versions wrote info.txt only at the commit: a folder without it never committed.
TEST(BackupStoreInterrupted, AFolderWithoutInfoNeverCommitted) {
    const std::wstring folder = PathUtil::Combine(BackupStore::Folder(), Fixture::UniqueName(L"20240101-000000 Uninstall"));
    ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr));
    const auto list = BackupStore::List();
    const BackupInfo* listed = Find(list, folder);
    ASSERT_TRUE(listed);
    EXPECT_TRUE(listed->Interrupted);
    EXPECT_EQ(listed->ItemCount, 0);
    Fixture::RemoveTree(folder);
}

TEST(BackupStoreRestore, RefusesFilesOutsideTheBackupsFolder) {
    Fixture::TempKey key;
    Fixture::TempFolder folder;
    // A file that anyone could have put there, naming a key the import would create.
    const std::wstring reg = L"Windows Registry Editor Version 5.00\r\n\r\n[HKEY_LOCAL_MACHINE\\" + key.Loc().Path +
                             L"\\planted]\r\n\"x\"=\"y\"\r\n";
    Fixture::WriteBytes(folder / L"registry.reg", "\xFF\xFE" + Text::ToUtf16Le(reg));
    for (const std::wstring& path : {folder.Path(), BackupStore::Folder() + L"\\..\\..\\..\\" + folder.Path().substr(3)}) {
        BackupInfo info;
        info.Folder = path;
        info.Title = L"Planted";
        const auto error = BackupStore::Restore(info);
        ASSERT_TRUE(error) << Text::ToUtf8(path);
        EXPECT_TRUE(error->starts_with(L"Refused: ")) << Text::ToUtf8(*error);
    }
    EXPECT_FALSE(key.Loc().Child(L"planted").Exists());
}

}  // namespace
}  // namespace Vantorel::Core
