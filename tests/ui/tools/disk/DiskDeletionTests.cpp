// The Disk usage page's deletion rules without a window: what a deletion takes, nested items,
// and the texts of the confirmation, the refusal, the summary and the failure dialog.
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskDeletion.h"

#include "app/L.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using Fixture::MemoryDisk;
using ChartTrees::Child;
namespace Deletion = DiskDeletion;

// C:\R: a (a1 600, sub\deep 300), b 100, and more than 1,500 files in "many".
Core::DiskTree Sample() {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 600);
    disk.File(L"C:\\R\\a\\sub\\deep", 300);
    disk.File(L"C:\\R\\b", 100);
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\R\\many\\f" + std::to_wstring(i), 1);
    return ChartTrees::Scan(disk, L"C:\\R");
}

const DiskNode* AggregateOf(const DiskNode& folder) {
    for (const DiskNode* c : folder.Children())
        if (c->IsAggregate()) return c;
    return nullptr;
}

TEST(DiskDeletion, TargetsAreTheListsSelectionOrTheSelectedBlock) {
    const auto tree = Sample();
    const DiskNode* root = tree.Root();
    const DiskNode* a = Child(*root, L"a");
    const DiskNode* b = Child(*root, L"b");
    const DiskNode* deep = Child(*Child(*a, L"sub"), L"deep");
    const DiskNode* aggregate = AggregateOf(*Child(*root, L"many"));
    ASSERT_NE(aggregate, nullptr);
    using List = std::vector<const DiskNode*>;
    struct Case {
        const char* name;
        List selection;
        const DiskNode* selected;
        List targets;
    };
    const Case cases[] = {
        {"two rows, the block among them", {a, b}, a, {a, b}},
        {"two rows, no block", {a, b}, nullptr, {a, b}},
        {"two rows, a block elsewhere", {a, b}, deep, {deep}},
        {"one row", {a}, deep, {deep}},
        {"nothing", {}, nullptr, {}},
        {"the aggregate and the root are never taken", {aggregate, root, b}, nullptr, {b}},
        {"the aggregate as the block", {}, aggregate, {}},
        {"the root as the block", {}, root, {}},
    };
    for (const Case& c : cases) EXPECT_EQ(Deletion::Targets(c.selection, c.selected), c.targets) << c.name;
}

TEST(DiskDeletion, NestedItemsGoWithTheItemThatHoldsThem) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const DiskNode* sub = Child(*a, L"sub");
    const DiskNode* deep = Child(*sub, L"deep");
    const DiskNode* b = Child(*tree.Root(), L"b");
    using List = std::vector<const DiskNode*>;
    EXPECT_EQ(Deletion::WithoutNested({deep, a, b}), (List{a, b}));
    EXPECT_EQ(Deletion::WithoutNested({sub, deep}), (List{sub}));
    EXPECT_EQ(Deletion::WithoutNested({b, b}), (List{b}));
    EXPECT_EQ(Deletion::WithoutNested({deep, b}), (List{deep, b}));
}

TEST(DiskDeletion, TheInstalledProgramRuleFindsTheProgramThatOwnsAFolder) {
    const std::vector<Deletion::ProgramFolder> programs = {
        {L"C:\\", false},                                      // a drive root never applies
        {L"", false},                                          // no location
        {L"C:\\Program Files\\Vendor\\Update", true},          // an update is never offered
        {L"c:\\program files\\vendor\\app\\", false},          // 3
        {L"C:\\Program Files\\Vendor\\App Helper", false},      // 4: a neighbour sharing the name's start
        {L"C:\\Games\\Big", false},                            // 5
    };
    std::vector<std::wstring> guardedAsked;
    const auto guard = [&](std::wstring_view path) -> std::optional<std::wstring> {
        guardedAsked.emplace_back(path);
        if (path == L"C:\\Program Files") return L"protected";
        return std::nullopt;
    };
    struct Case {
        const wchar_t* folder;
        std::optional<size_t> program;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\Vendor\\App", 3},            // the install folder itself, case ignored
        {L"C:\\Program Files\\Vendor\\App\\bin", 3},       // inside it
        {L"C:\\Program Files\\Vendor", 3},                 // holds it (the first that applies)
        {L"C:\\Program Files\\Vendor\\App Helper\\x", 4},
        {L"C:\\Program Files", std::nullopt},                // holds programs but the guard refuses it
        {L"C:\\Games\\Bigger", std::nullopt},               // a name that only starts alike
        {L"C:\\Other", std::nullopt},
        {L"relative", std::nullopt},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Deletion::OwningProgram(c.folder, programs, guard), c.program) << Core::Text::ToUtf8(c.folder);
}

TEST(DiskDeletion, ConfirmationListsTwelveItemsWithSizesAndCountsTheProtected) {
    MemoryDisk disk;
    for (int i = 0; i < 14; ++i) disk.File(L"C:\\R\\f" + std::to_wstring(i), 1024 * (i + 1));
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    std::vector<Deletion::Chosen> all;
    for (const DiskNode* node : tree.Root()->Children()) all.push_back({node->FullPath(), node->Size()});

    const auto recycle = Deletion::Confirm(true, {all[0], all[1]}, 0);
    EXPECT_EQ(recycle.title, L"Move to Recycle Bin");
    EXPECT_EQ(recycle.ok, L"Move to Recycle Bin");
    EXPECT_EQ(recycle.message, L"Move 2 items (27 KB) to the Recycle Bin?\r\n\r\nC:\\R\\f13   14 KB\r\nC:\\R\\f12   13 KB\r\n"
                               L"\r\nThe space is freed only when the Recycle Bin is emptied. Items the Recycle Bin does not "
                               L"take are deleted permanently only if you agree.");

    const auto remove = Deletion::Confirm(false, all, 3);
    EXPECT_EQ(remove.title, L"Delete permanently");
    EXPECT_EQ(remove.ok, L"Delete");
    EXPECT_TRUE(remove.message.starts_with(L"Delete 14 items (105 KB) permanently? They will not go to the Recycle Bin."));
    EXPECT_NE(remove.message.find(L"C:\\R\\f2   3.0 KB\r\n\u2026\r\n\r\n3 protected items are skipped.\r\n\r\n"),
              std::wstring::npos);
    EXPECT_EQ(remove.message.find(L"C:\\R\\f1 "), std::wstring::npos);  // the 13th and 14th are not listed
    EXPECT_TRUE(remove.message.ends_with(L"If access is denied, ownership and permissions are reset so the items can be removed."));
}

TEST(DiskDeletion, AnItemThatIsNoLongerWhatTheScanSawHasNoKnownSizeInTheConfirmation) {
    using Core::FoundAs;
    const std::vector<Deletion::Chosen> scanned{{L"C:\\R\\was link", 0, FoundAs::Link},
                                                {L"C:\\R\\file", 2048, FoundAs::File},
                                                {L"C:\\R\\folder", 4096, FoundAs::Folder},
                                                {L"C:\\R\\gone", 1024, FoundAs::File}};
    const auto now = Deletion::AsFoundNow(scanned, {FoundAs::Folder, FoundAs::File, FoundAs::Unknown, FoundAs::Nothing});
    EXPECT_FALSE(now[0].sizeKnown) << "a link that became a real folder";
    EXPECT_TRUE(now[1].sizeKnown && now[2].sizeKnown && now[3].sizeKnown) << "the same, or nothing to tell";
    EXPECT_FALSE(Deletion::AsFoundNow(scanned, {FoundAs::File, FoundAs::Folder})[1].sizeKnown);
    EXPECT_TRUE(Deletion::AsFoundNow(scanned, {})[0].sizeKnown);

    L::Vi = false;
    const auto some = Deletion::Confirm(true, now, 0);
    EXPECT_TRUE(some.message.starts_with(L"Move 4 items (at least 7.0 KB) to the Recycle Bin?\r\n\r\nC:\\R\\was link   "
                                         L"size not known\r\nC:\\R\\file   2.0 KB\r\n"))
        << Core::Text::ToUtf8(some.message);
    const auto none = Deletion::Confirm(false, {now[0]}, 0);
    EXPECT_TRUE(none.message.starts_with(L"Delete 1 items (size not known) permanently?")) << Core::Text::ToUtf8(none.message);
}

TEST(DiskDeletion, RefusalTexts) {
    std::vector<std::wstring> lines;
    for (int i = 0; i < 11; ++i) lines.push_back(Deletion::ProtectedLine(L"C:\\P" + std::to_wstring(i), L"outside the scan"));
    EXPECT_EQ(lines[0], L"C:\\P0  \u2014  outside the scan");
    const std::wstring refusal = Deletion::ProtectedMessage(lines);
    EXPECT_TRUE(refusal.starts_with(L"These items are protected and cannot be deleted here:\n\nC:\\P0  \u2014  "));
    EXPECT_NE(refusal.find(L"C:\\P9"), std::wstring::npos);
    EXPECT_EQ(refusal.find(L"C:\\P10"), std::wstring::npos);
}

}  // namespace
}  // namespace Vantorel::Ui
