// The cleaner killed at each of its steps (tests/programs/killpoint): the backup it leaves lists
// as interrupted with an item line for everything it removed, the activity log names the item
// under way, and the restore brings back every key and value that is gone.
#include "core/base/AppLog.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/KillPoint.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

// The text of the activity log's last entry, without its time.
std::wstring LastLogEntry() {
    std::wstring log = Text::FromUtf8(Fixture::ReadBytes(AppLog::CurrentFile()));
    while (log.ends_with(L"\r\n")) log.resize(log.size() - 2);
    const size_t start = log.rfind(L"\r\n");
    const std::wstring entry = start == std::wstring::npos ? log : log.substr(start + 2);
    const size_t text = entry.find(L"  ");
    return text == std::wstring::npos ? entry : std::wstring(Text::Trim(std::wstring_view(entry).substr(text)));
}

TEST(CleanerKill, EveryKillLeavesABackupThatListsAndRestoresWhatIsGone) {
    Fixture::TempKey root;
    Fixture::TempFolder folder;
    const std::string blob(90, '\x5a');
    auto plant = [&] {
        Fixture::DeleteRegistryTree(root.Loc());
        root.SetString(L"A", L"Name", L"one");
        root.SetDword(L"A", L"Count", 7);
        root.SetString(L"A\\Deep", L"Path", L"C:\\Program Files\\Foo");
        root.SetRaw(L"B", L"Blob", REG_BINARY, blob.data(), static_cast<DWORD>(blob.size()));
        root.SetString(L"C", L"Leftover", L"value");
        root.SetString(L"C", L"Stays", L"mine");
        (void)folder.Write(L"leftover.txt");
        Fixture::RemoveTree(BackupStore::Folder());
    };
    const std::wstring hive = L"HKLM\\" + root.Loc().Path;
    const std::wstring file = folder / L"leftover.txt";
    const std::wstring arguments = L"cleaner \"key:" + hive + L"\\A\" \"key:" + hive + L"\\B\" \"value:" + hive +
                                   L"\\C|Leftover\" \"file:" + file + L"\"";
    struct Gone {
        bool A, B, Value, File;
        [[nodiscard]] int Count() const { return A + B + Value + File; }
    };
    auto gone = [&] {
        return Gone{!root.Loc().Child(L"A").Exists(), !root.Loc().Child(L"B").Exists(),
                    !Reg::GetValue(root.Loc().Child(L"C"), L"Leftover"), !Fixture::Exists(file)};
    };
    const long kills = Fixture::KillAtEveryStep(arguments, plant, [&](const Fixture::KillRun& run) {
        const Gone removed = gone();
        const auto list = BackupStore::List();
        ASSERT_EQ(list.size(), 1u);
        const BackupInfo& backup = list.front();
        EXPECT_EQ(backup.Title, L"Kill test");
        EXPECT_EQ(backup.Interrupted, run.Killed());
        // An item killed between its deletion and its line is the "Removing" line in the log.
        const std::wstring lastLine = LastLogEntry();
        const int underWay = lastLine.starts_with(L"Removing ") ? 1 : 0;
        EXPECT_EQ(backup.ItemCount + underWay, removed.Count()) << Text::ToUtf8(lastLine);
        if (removed.Count() - (removed.File ? 1 : 0) > 0) {
            std::wstring notice;
            const auto error = BackupStore::Restore(backup, &notice);
            ASSERT_EQ(error, std::nullopt) << Text::ToUtf8(*error);
            EXPECT_EQ(!notice.empty(), run.Killed());
            EXPECT_EQ(Reg::GetString(root.Loc().Child(L"A"), L"Name"), L"one");
            EXPECT_EQ(Reg::GetString(root.Loc().Child(L"A"), L"Count"), L"7");
            EXPECT_EQ(Reg::GetString(root.Loc().Child(L"A\\Deep"), L"Path"), L"C:\\Program Files\\Foo");
            const auto restoredBlob = Reg::GetValue(root.Loc().Child(L"B"), L"Blob");
            ASSERT_TRUE(restoredBlob);
            EXPECT_EQ(std::string(restoredBlob->Data.begin(), restoredBlob->Data.end()), blob);
            EXPECT_EQ(Reg::GetString(root.Loc().Child(L"C"), L"Leftover"), L"value");
        }
        EXPECT_EQ(Reg::GetString(root.Loc().Child(L"C"), L"Stays"), L"mine");
    });
    EXPECT_GE(kills, 8);
}

// Saved before deleted holds against a power loss too: the saves of the registry items reach
// the disk (one flush per batch) before the first of them is deleted. A key above one deleted
// earlier starts a new batch, so that its save does not hold that one again.
TEST(CleanerKill, TheBackupIsFlushedBeforeTheFirstDeletionThatNeedsIt) {
    Fixture::TempKey root;
    Fixture::TempFolder folder;
    root.SetString(L"A", L"Name", L"one");
    root.SetString(L"A\\Deep", L"Name", L"deep");
    Fixture::RemoveTree(BackupStore::Folder());
    root.SetString(L"B", L"Name", L"two");
    root.SetString(L"C", L"Leftover", L"value");
    const std::wstring hive = L"HKLM\\" + root.Loc().Path;
    const std::wstring file = folder.Write(L"leftover.txt");
    const auto run = Fixture::RunKillPoint(1000, L"cleaner \"key:" + hive + L"\\A\" \"key:" + hive + L"\\A\\Deep\" \"key:" + hive +
                                                     L"\\B\" \"value:" + hive + L"\\C|Leftover\" \"file:" + file + L"\"");
    ASSERT_EQ(run.ExitCode, 0);
    const std::vector<std::wstring> expected{
        L"backup.saved", L"backup.saved", L"backup.durable", L"cleaner.removed", L"cleaner.removed",  // C, A\Deep
        L"backup.saved", L"backup.saved", L"backup.durable", L"cleaner.removed", L"cleaner.removed",  // A, B
        L"cleaner.removed", L"backup.commit"};                                                        // the file
    EXPECT_EQ(run.Steps, expected);
    const auto list = BackupStore::List();
    ASSERT_EQ(list.size(), 1u);
    const std::wstring reg = Text::FromUtf16Le(Fixture::ReadBytes(PathUtil::Combine(list[0].Folder, L"registry.reg")).substr(2));
    EXPECT_EQ(reg.find(L"\"deep\""), reg.rfind(L"\"deep\""));  // saved once
}

}  // namespace
}  // namespace Vantorel::Core
