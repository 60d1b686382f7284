// The Backups & log page's rows and the folders its deletion accepts.
#include <gtest/gtest.h>

#include "app/L.h"
#include "ui/pages/backups/BackupsModel.h"

namespace Vantorel::Ui {
namespace {

Core::BackupInfo Backup(std::wstring title, int32_t items, bool registry) {
    Core::BackupInfo backup;
    backup.Folder = L"C:\\ProgramData\\Vantorel\\Backups\\x";
    backup.Title = std::move(title);
    backup.ItemCount = items;
    backup.HasRegistry = registry;
    backup.Date = {2026, 3, 7, 9, 5, 41, 0};
    return backup;
}

TEST(BackupsModel, RowTextsInBothLanguages) {
    L::Vi = false;
    const auto row = BackupsModel::RowOf(Backup(L"Uninstall Alpha\r\nsecond line", 12, true), std::nullopt);
    EXPECT_EQ(row.title, L"Uninstall Alpha\\r\\nsecond line");  // shown, never acted on
    EXPECT_EQ(row.details, L"2026-03-07 09:05  \u2022  12 items");
    EXPECT_TRUE(row.registryBadge);
    EXPECT_EQ(row.problem, L"");

    L::Vi = true;
    const auto vi = BackupsModel::RowOf(Backup(L"B", 0, false), std::nullopt);
    EXPECT_NE(vi.details.find(L"0 m\u1EE5c"), std::wstring::npos) << vi.details;
    EXPECT_FALSE(vi.registryBadge);
    L::Vi = false;
}

TEST(BackupsModel, ABackupThatCannotBeRestoredSaysWhyAndOneWithoutRegistryHasNoBadge) {
    L::Vi = false;
    const auto refused = BackupsModel::RowOf(Backup(L"A", 1, true), L"Refused: x is damaged.\nmore");
    EXPECT_TRUE(refused.registryBadge);
    EXPECT_EQ(refused.problem, L"Cannot be restored: Refused: x is damaged.\\nmore");
    const auto none = BackupsModel::RowOf(Backup(L"B", 1, false), L"no registry backup in this folder");
    EXPECT_FALSE(none.registryBadge);
    EXPECT_EQ(none.problem, L"");
}

TEST(BackupsModel, ARowReadsAllThatItShows) {
    L::Vi = false;
    EXPECT_EQ(BackupsModel::SpokenText(BackupsModel::RowOf(Backup(L"Uninstall Alpha", 12, true), std::nullopt)),
              L"Uninstall Alpha, 2026-03-07 09:05  \u2022  12 items, REGISTRY");
    EXPECT_EQ(BackupsModel::SpokenText(BackupsModel::RowOf(Backup(L"A", 1, true), L"Refused: x is damaged.")),
              L"A, 2026-03-07 09:05  \u2022  1 items, REGISTRY, Cannot be restored: Refused: x is damaged.");
    EXPECT_EQ(BackupsModel::SpokenText(BackupsModel::RowOf(Backup(L"Startup entries", 2, false), std::nullopt)),
              L"Startup entries, 2026-03-07 09:05  \u2022  2 items");
}

TEST(BackupsModel, OnlyAFolderDirectlyInsideTheBackupsIsABackupFolder) {
    const std::wstring root = L"C:\\ProgramData\\Vantorel\\Backups";
    const struct {
        const wchar_t* folder;
        bool accepted;
    } cases[] = {
        {L"C:\\ProgramData\\Vantorel\\Backups\\2026-03-07 Alpha", true},
        {L"c:\\programdata\\vantorel\\backups\\x", true},
        {L"C:\\ProgramData\\Vantorel\\Backups", false},
        {L"C:\\ProgramData\\Vantorel\\Backups\\a\\b", false},
        {L"C:\\ProgramData\\Vantorel\\BackupsOld\\a", false},
        {L"C:\\ProgramData\\Vantorel\\Logs", false},
        {L"D:\\Backups\\a", false},
        {L"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(BackupsModel::IsBackupFolder(c.folder, root), c.accepted) << c.folder;
}

}  // namespace
}  // namespace Vantorel::Ui
