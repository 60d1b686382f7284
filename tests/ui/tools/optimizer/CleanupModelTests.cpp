// The Quick cleanup tab's rules: badges before and after a scan, the selection buttons, the
// summary and the clean button, the confirmation and the result texts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "core/support/Text.h"
#include "tools/cleanup/QuickCleaner.h"
#include "ui/graphics/Palette.h"
#include "ui/tools/optimizer/CleanupModel.h"

namespace Vantorel::Ui {
namespace {

using Core::CleanupItem;
using Items = CleanupModel::Items;

CleanupItem Item(const wchar_t* id, bool isDefault, bool slow = false) {
    CleanupItem item;
    item.Id = id;
    item.Title = std::wstring(L"Target ") + id;
    item.Description = L"What it holds";
    item.IsDefault = isDefault;
    item.Selected = isDefault;
    item.Slow = slow;
    return item;
}

void Measure(CleanupItem& item, int64_t bytes, int32_t files) {
    item.SizeBytes = bytes;
    item.FileCount = files;
    item.SizeKnown = true;
}

std::vector<std::wstring> Texts(const std::vector<RowBadge>& badges) {
    std::vector<std::wstring> texts;
    for (const RowBadge& badge : badges) texts.push_back(badge.text);
    return texts;
}

TEST(CleanupModel, BadgesSayTheKindTheSizeAndTheLastOutcome) {
    CleanupItem recommended = Item(L"temp", true);
    EXPECT_EQ(CleanupModel::Badges(recommended),
              (std::vector<RowBadge>{{L"DEFAULT", Colors::Success}, {L"DISM cleanup", Colors::Muted}}));
    Measure(recommended, 3 * 1024 * 1024, 12);
    EXPECT_EQ(Texts(CleanupModel::Badges(recommended)), (std::vector<std::wstring>{L"DEFAULT", L"3.0 MB \u2022 12 files"}));
    EXPECT_EQ(CleanupModel::Badges(recommended)[1].colour, Colors::Accent);

    CleanupItem slow = Item(L"winsxs", false, true);
    Measure(slow, 0, 0);
    slow.Status = L"Access denied: C:\\x\n\u202Eevil";
    slow.Failed = true;
    const auto badges = CleanupModel::Badges(slow);
    ASSERT_EQ(badges.size(), 3U);
    EXPECT_EQ(badges[0], (RowBadge{L"SLOW / OPTIONAL", Colors::Warn}));
    EXPECT_EQ(badges[1], (RowBadge{L"0 B", Colors::Muted}));
    // A failure looks like one; an engine's error may quote a path: it is shown on one line
    // with nothing in it acting.
    EXPECT_EQ(badges[2].colour, Colors::Danger);
    EXPECT_TRUE(badges[2].text.starts_with(L"Failed: Access denied: C:\\x")) << Core::Text::ToUtf8(badges[2].text);
    EXPECT_EQ(badges[2].text.find(L'\n'), std::wstring::npos);
    EXPECT_EQ(badges[2].text.find(L'\u202E'), std::wstring::npos);

    // What a cleaning freed is labelled beside the size the target holds afterwards.
    CleanupItem bin = Item(L"recycle_bin", true);
    Measure(bin, 0, 0);
    bin.Status = L"391 KB";
    EXPECT_EQ(CleanupModel::Badges(bin), (std::vector<RowBadge>{{L"DEFAULT", Colors::Success}, {L"0 B", Colors::Muted},
                                                                {L"Freed 391 KB", Colors::Violet}}));
    EXPECT_EQ(CleanupModel::CardText(bin), L"Target recycle_bin, DEFAULT, 0 B, Freed 391 KB. What it holds");

    EXPECT_EQ(CleanupModel::Badges(Item(L"shader", false))[0], (RowBadge{L"OPTIONAL", Colors::Warn}));
}

TEST(CleanupModel, SelectionButtonsSummaryAndCleanButton) {
    Items items{Item(L"a", true), Item(L"b", false), Item(L"c", true), Item(L"d", false, true)};
    Measure(items[0], 1024, 1);
    Measure(items[1], 4096, 2);  // not ticked: not reclaimable
    // items[2] ticked but never measured: counted as selected, not in the bytes
    EXPECT_EQ(CleanupModel::Summary(items), L"2 of 4 cleanup tasks selected \u2022 ~1.0 KB reclaimable");
    EXPECT_EQ(CleanupModel::CleanLabel(items), L"Clean (2)");
    EXPECT_TRUE(CleanupModel::CanClean(items, false));
    EXPECT_FALSE(CleanupModel::CanClean(items, true));

    CleanupModel::Select(items, CleanupModel::Pick::All);
    EXPECT_EQ(CleanupModel::SelectedIndexes(items), (std::vector<size_t>{0, 1, 2, 3}));
    EXPECT_EQ(CleanupModel::Reclaimable(items), 5120);
    EXPECT_EQ(CleanupModel::CleanLabel(items), L"Clean (4)");

    CleanupModel::Select(items, CleanupModel::Pick::None);
    EXPECT_TRUE(CleanupModel::SelectedIndexes(items).empty());
    EXPECT_EQ(CleanupModel::CleanLabel(items), L"Clean selected");
    EXPECT_FALSE(CleanupModel::CanClean(items, false));

    CleanupModel::Select(items, CleanupModel::Pick::Defaults);
    EXPECT_EQ(CleanupModel::SelectedIndexes(items), (std::vector<size_t>{0, 2}));
}

TEST(CleanupModel, TheRealTargetsStartWithTheirRecommendationTicked) {
    Items items = Core::QuickCleaner::CreateItems();
    ASSERT_EQ(items.size(), 9U);
    for (const CleanupItem& item : items) {
        EXPECT_EQ(item.Selected, item.IsDefault) << item.Id;
        EXPECT_EQ(CleanupModel::Badges(item)[1].text, L"DISM cleanup") << item.Id;  // before the first scan
    }
}

TEST(CleanupModel, ConfirmationListsTheTickedTargetsWithTheirKnownSizes) {
    Items items{Item(L"a", true), Item(L"b", false), Item(L"c", true), Item(L"d", true)};
    Measure(items[0], 2048, 3);
    Measure(items[3], 0, 0);
    EXPECT_EQ(CleanupModel::ConfirmMessage(items),
              L"Only the following selected items will be cleaned:\n\n"
              L"\u2022 Target a (2.0 KB)\n\u2022 Target c\n\u2022 Target d");
}

// What was freed, what was in use, and the targets that failed: those are not counted as
// cleaned, and the summary says how many failed.
TEST(CleanupModel, ResultSaysWhatWasFreedWhatFailedAndWhatWasInUse) {
    const struct {
        int32_t run, failed, inUse;
        int64_t freed;
        const wchar_t* message;
    } cases[] = {
        {3, 0, 0, 5 * 1024 * 1024, L"Cleaned 3 categories \u2022 Freed ~5.0 MB"},
        {3, 0, 2, 5 * 1024 * 1024, L"Cleaned 3 categories \u2022 Freed ~5.0 MB\n2 files were in use and skipped safely."},
        {7, 1, 0, 391 * 1024,
         L"Cleaned 6 categories \u2022 Freed ~391 KB\n1 categories could not be cleaned; their cards say why."},
        {7, 7, 0, 0, L"Cleaned 0 categories \u2022 Freed ~0 B\n7 categories could not be cleaned; their cards say why."},
    };
    Core::CleanupRunReport report;
    for (const auto& c : cases) {
        report.ItemsRun = c.run;
        report.Failed = c.failed;
        report.InUseSkipped = c.inUse;
        report.FreedBytes = c.freed;
        EXPECT_EQ(CleanupModel::ResultMessage(report), c.message);
    }
    L::Vi = true;
    const std::wstring vi = CleanupModel::ResultMessage(report);
    L::Vi = false;
    EXPECT_EQ(vi.find(L"categories"), std::wstring::npos);
    EXPECT_NE(vi.find(L"7 h\u1ea1ng m\u1ee5c kh\u00f4ng d\u1ecdn \u0111\u01b0\u1ee3c"), std::wstring::npos);
}

// What a temporary folder kept is said on the card and in the result, in either language; a
// target's last outcome is labelled ("Freed …", "Failed: …") and what the text table knows of
// the engine's words is translated.
TEST(CleanupModel, KeptFilesAndKnownStatusesAreSaidInTheUsersLanguage) {
    CleanupItem temp = Item(L"user_temp", true);
    Measure(temp, 0, 0);
    temp.Kept.Set({2, 3 * 1024 * 1024, 1, 400});
    temp.Status = L"0 B";
    EXPECT_EQ(Texts(CleanupModel::Badges(temp)),
              (std::vector<std::wstring>{L"DEFAULT", L"0 B", L"2 files (3.0 MB) kept: newer than a day",
                                         L"1 files (400 B) kept: a running installation uses them", L"Freed 0 B"}));
    Core::CleanupRunReport report;
    report.ItemsRun = 2;
    report.Kept = temp.Kept.Get();
    EXPECT_EQ(CleanupModel::ResultMessage(report),
              L"Cleaned 2 categories \u2022 Freed ~0 B\n2 files (3.0 MB) kept: newer than a day\n"
              L"1 files (400 B) kept: a running installation uses them");

    const struct {
        const wchar_t* status;
        bool failed;
        const wchar_t* english;
        const wchar_t* vietnamese;
    } statuses[] = {
        {L"OK", false, L"OK", L"OK"},
        {L"391 KB", false, L"Freed 391 KB", L"\u0110\u00e3 gi\u1ea3i ph\u00f3ng 391 KB"},
        {L"3 items are in use and were skipped.", true, L"Failed: 3 items are in use and were skipped.",
         L"Th\u1ea5t b\u1ea1i: 3 m\u1ee5c \u0111ang \u0111\u01b0\u1ee3c d\u00f9ng n\u00ean \u0111\u00e3 b\u1ecf qua."},
        {L"HRESULT 0x80004005", true, L"Failed: HRESULT 0x80004005", L"Th\u1ea5t b\u1ea1i: HRESULT 0x80004005"},
    };
    for (const auto& c : statuses) {
        SCOPED_TRACE(Core::Text::ToUtf8(c.status));
        CleanupItem item = Item(L"x", true);
        item.Status = c.status;
        item.Failed = c.failed;
        EXPECT_EQ(CleanupModel::StatusText(item), c.english);
        L::Vi = true;
        EXPECT_EQ(CleanupModel::StatusText(item), c.vietnamese);
        L::Vi = false;
    }
    L::Vi = true;
    const std::wstring kept = CleanupModel::KeptLines(temp.Kept.Get()).front();
    L::Vi = false;
    EXPECT_EQ(kept, L"Gi\u1eef l\u1ea1i 2 file (3.0 MB): m\u1edbi h\u01a1n m\u1ed9t ng\u00e0y");
}

TEST(CleanupModel, StatusesOfACleanedCopyGoBackToTheirTargets) {
    Items items{Item(L"a", true), Item(L"b", false), Item(L"c", true)};
    items[2].Failed = true;  // at the cleaning before
    Items cleaned{items[2], items[0]};
    cleaned[0].Status = L"OK";
    cleaned[0].Failed = false;
    cleaned[1].Status = L"HRESULT 0x80004005";
    cleaned[1].Failed = true;
    CleanupModel::TakeStatuses(items, cleaned);
    EXPECT_EQ(items[0].Status, L"HRESULT 0x80004005");
    EXPECT_TRUE(items[0].Failed);
    EXPECT_FALSE(items[1].Status.has_value());
    EXPECT_EQ(items[2].Status, L"OK");
    EXPECT_FALSE(items[2].Failed);
}

}  // namespace
}  // namespace Vantorel::Ui
