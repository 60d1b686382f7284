#include "core/AppLog.h"
#include "core/BackupSession.h"
#include "core/BackupStore.h"
#include "core/PathUtil.h"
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
// A pointer into the list: a list made in the call itself would be gone before it is used.
const BackupInfo* Find(std::vector<BackupInfo>&& list, const std::wstring& folder) = delete;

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

TEST(BackupStoreRestore, ReportsWhatRegSaysWhenTheImportFails) {
    BackupSession session(L"Broken");
    session.Commit();
    Fixture::WriteBytes(PathUtil::Combine(session.Folder(), L"registry.reg"), "not a registry file");
    BackupInfo info;
    info.Folder = session.Folder();
    info.Title = L"Broken";
    const auto error = BackupStore::Restore(info);
    ASSERT_TRUE(error);
    EXPECT_EQ(*error, std::wstring(Text::Trim(*error)));
    Fixture::RemoveTree(session.Folder());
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
