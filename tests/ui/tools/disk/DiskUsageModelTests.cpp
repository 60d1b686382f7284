// The Disk usage page's rules without a window: the path box, the list's items and the item
// that stands for a deeper node, percentages, the detail pane, depth limits, lookup by path
// and the status texts.
#include "app/L.h"
#include "ui/tools/disk/ChartTrees.h"
#include "ui/tools/disk/DiskUsageModel.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using Fixture::MemoryDisk;
using ChartTrees::Child;
namespace Model = DiskUsageModel;

// C:\R: a (a1 600, sub\deep 300), b 100, empty (folder), zero (file of 0 bytes).
Core::DiskTree Sample() {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\a1", 600);
    disk.File(L"C:\\R\\a\\sub\\deep", 300);
    disk.File(L"C:\\R\\b", 100);
    disk.Folder(L"C:\\R\\empty");
    disk.File(L"C:\\R\\zero", 0);
    return ChartTrees::Scan(disk, L"C:\\R");
}

TEST(DiskUsageModel, PathBoxTargets) {
    const auto exists = [](std::wstring_view path) { return path == L"D:\\" || path == L"C:\\"; };
    struct Case {
        std::wstring_view text;
        std::optional<std::wstring> target;
    };
    const Case cases[] = {
        {L"d:", L"D:\\"},
        {L"  c:/ ", L"C:\\"},
        {L"\"C:\\Data\"", L"C:\\Data"},
        {L"\"C:\\Data\\\"", L"C:\\Data"},
        {L"C:\\Data\\..\\Other\\", L"C:\\Other"},
        {L"E:\\", L"E:\\"},  // a drive root that is not there: normalized, refused later
        {L"Data\\Folder", std::nullopt},
        {L"\\\\server\\share", std::nullopt},
        {L"   ", std::nullopt},
        {L"\"\"", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(Model::Target(c.text, exists), c.target) << std::wstring(c.text);
}

TEST(DiskUsageModel, ListLeavesOutEmptyFilesKeepsEmptyFoldersAndStopsAtTheLimit) {
    const auto tree = Sample();
    std::vector<std::wstring> names;
    for (const DiskNode* n : Model::ListItems(tree.Root())) names.emplace_back(n->Name());
    EXPECT_EQ(names, (std::vector<std::wstring>{L"a", L"b", L"empty"}));
    EXPECT_TRUE(Model::ListItems(nullptr).empty());

    MemoryDisk disk;
    for (int i = 0; i < 1200; ++i) disk.File(L"C:\\Big\\f" + std::to_wstring(i), 1 + i);
    const auto big = ChartTrees::Scan(disk, L"C:\\Big");
    const auto items = Model::ListItems(big.Root());
    ASSERT_EQ(items.size(), Model::MaxListItems);
    EXPECT_EQ(items.front()->Size(), 1200);  // largest first
}

TEST(DiskUsageModel, TheListItemOfADeepNodeIsItsAncestorInTheFolderShown) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const DiskNode* sub = Child(*a, L"sub");
    const DiskNode* deep = Child(*sub, L"deep");
    EXPECT_EQ(Model::ListItemFor(deep, tree.Root()), a);
    EXPECT_EQ(Model::ListItemFor(a, tree.Root()), a);
    EXPECT_EQ(Model::ListItemFor(deep, a), sub);
    EXPECT_EQ(Model::ListItemFor(a, a), nullptr);          // the folder shown is no row of its own
    EXPECT_EQ(Model::ListItemFor(tree.Root(), a), nullptr);  // outside the folder shown
    EXPECT_EQ(Model::ListItemFor(nullptr, a), nullptr);
}

TEST(DiskUsageModel, PercentOfTheFolderShownOrOfItsOwnParent) {
    const auto tree = Sample();
    const DiskNode* root = tree.Root();
    const DiskNode* a = Child(*root, L"a");
    const DiskNode* b = Child(*root, L"b");
    const DiskNode* deep = Child(*Child(*a, L"sub"), L"deep");
    EXPECT_EQ(Model::Percent(*a, root), L"  \u2022  90.0%");
    EXPECT_EQ(Model::Percent(*deep, root), L"  \u2022  30.0%");
    EXPECT_EQ(Model::Percent(*deep, a), L"  \u2022  33.3%");
    EXPECT_EQ(Model::Percent(*b, a), L"  \u2022  10.0%");  // outside a: its share of its own parent
    EXPECT_EQ(Model::Percent(*root, root), L"");
    EXPECT_EQ(Model::Percent(*a, nullptr), L"");
    const DiskNode* empty = Child(*root, L"empty");
    EXPECT_EQ(Model::Percent(*empty, empty), L"");
    EXPECT_DOUBLE_EQ(Model::ShareOfParent(*a), 90.0);
    EXPECT_DOUBLE_EQ(Model::ShareOfParent(*root), 0.0);
}

TEST(DiskUsageModel, DetailLines) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const auto [title, text] = Model::Detail(a, tree.Root(), Core::Invariant::DateTime{2024, 3, 1, 9, 5, 0});
    EXPECT_EQ(title, L"a");
    EXPECT_EQ(text, L"C:\\R\\a\r\n900 B (900 bytes)  \u2022  90.0%\r\n2 files, 1 folders\r\nModified: 2024-03-01 09:05");
    const auto [noneTitle, noneText] = Model::Detail(nullptr, nullptr, std::nullopt);
    EXPECT_EQ(noneTitle, L"Nothing selected");
    EXPECT_EQ(noneText, L"Click a block or a row. Double-click a folder to open it, Backspace to go up.");

    MemoryDisk disk;
    disk.Reparse(L"C:\\L\\link", true, 0xA000000C);
    disk.Folder(L"C:\\L\\locked");
    disk.Fail(L"C:\\L\\locked");
    disk.File(L"C:\\L\\bad\u202Ename\nx", 5);
    const auto links = ChartTrees::Scan(disk, L"C:\\L");
    EXPECT_EQ(Model::Detail(Child(*links.Root(), L"link"), links.Root(), std::nullopt).second,
              L"C:\\L\\link\r\n0 B (0 bytes)  \u2022  0.0%\r\n0 files, 0 folders\r\n"
              L"Junction / symbolic link: its target is not counted.");
    EXPECT_TRUE(Model::Detail(Child(*links.Root(), L"locked"), links.Root(), std::nullopt)
                    .second.ends_with(L"Some content could not be read; the size is a lower bound."));
    // A name from the disk never breaks a line of the pane or turns text around.
    const auto [oddTitle, oddText] = Model::Detail(links.Root()->Children()[0], links.Root(), std::nullopt);
    EXPECT_EQ(oddTitle.find_first_of(L"\n\u202E"), std::wstring::npos);
    EXPECT_EQ(oddText.substr(0, oddText.find(L"\r\n")).find_first_of(L"\n\u202E"), std::wstring::npos);
}

// A row or a block reads all that the row shows: name, size, its share of its folder, and
// the files of a folder or the date of a file; the root has no share.
TEST(DiskUsageModel, SpokenLinesSayWhatTheRowShows) {
    const auto tree = Sample();
    const DiskNode* a = Child(*tree.Root(), L"a");
    const DiskNode* b = Child(*tree.Root(), L"b");
    const Core::Invariant::DateTime march{2024, 3, 1, 9, 5, 0};
    EXPECT_EQ(Model::SpokenLine(*a, march), L"a, 900 B, 90% of C:\\R, 2 files");
    EXPECT_EQ(Model::SpokenLine(*b, march), L"b, 100 B, 10% of C:\\R, 2024-03-01");
    EXPECT_EQ(Model::SpokenLine(*b, std::nullopt), L"b, 100 B, 10% of C:\\R");
    EXPECT_EQ(Model::SpokenLine(*Child(*a, L"sub"), std::nullopt), L"sub, 300 B, 33% of a, 1 files");
    EXPECT_EQ(Model::SpokenLine(*tree.Root(), std::nullopt), L"C:\\R, 1000 B, 4 files");
}

TEST(DiskUsageModel, DepthLimitsPerDetailLevel) {
    EXPECT_EQ(Model::DepthLimits(0), (std::pair{2, 3}));
    EXPECT_EQ(Model::DepthLimits(1), (std::pair{3, 4}));
    EXPECT_EQ(Model::DepthLimits(2), (std::pair{5, 6}));
    EXPECT_EQ(Model::DepthLimits(-1), (std::pair{2, 3}));
}

TEST(DiskUsageModel, FindByPathIgnoresCaseAndStaysInsideTheTree) {
    MemoryDisk disk;
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\R\\f" + std::to_wstring(i), 10 + i);
    disk.File(L"C:\\R\\Sub\\x", 1);
    const auto tree = ChartTrees::Scan(disk, L"C:\\R");
    const DiskNode* root = tree.Root();
    EXPECT_EQ(Model::Find(root, L"c:\\r"), root);
    EXPECT_EQ(Model::Find(root, L"C:\\R\\"), root);
    EXPECT_EQ(Model::Find(root, L"c:\\r\\sub\\X"), Child(*Child(*root, L"Sub"), L"x"));
    EXPECT_EQ(Model::Find(root, L"C:\\R\\f1501"), Child(*root, L"f1501"));
    EXPECT_EQ(Model::Find(root, L"C:\\R\\f0"), nullptr);  // among the aggregate's files
    EXPECT_EQ(Model::Find(root, L"C:\\Rx"), nullptr);
    EXPECT_EQ(Model::Find(root, L"C:\\"), nullptr);
    EXPECT_EQ(Model::Find(root, L"relative"), nullptr);
    EXPECT_EQ(Model::Find(nullptr, L"C:\\R"), nullptr);
}

TEST(DiskUsageModel, StatusTexts) {
    EXPECT_EQ(Model::Progress(1234, 56, 2048, L"C:\\R\\a\nb"), L"Scanning... 1,234 files, 56 folders, 2.0 KB   C:\\R\\a\\nb");
    const auto tree = Sample();
    EXPECT_EQ(Model::Summary(L"Scan finished.", tree.Root(), Model::DriveSpace{100, 200}),
              L"Scan finished.  C:\\R: 1000 B \u2014 4 files, 3 folders");  // not a drive root: no drive part
    EXPECT_EQ(Model::Summary(L"x", nullptr, std::nullopt), L"");
    MemoryDisk disk;
    disk.File(L"D:\\f", 2048);
    disk.Folder(L"D:\\locked");
    disk.Fail(L"D:\\locked");
    const auto drive = ChartTrees::Scan(disk, L"D:\\");
    EXPECT_EQ(Model::Summary(L"Scan finished.", drive.Root(), Model::DriveSpace{1 << 20, 3 << 20}),
              L"Scan finished.  D:\\: 2.0 KB \u2014 1 files, 1 folders  \u2022  Drive: 1.0 MB used, 3.0 MB free  \u2022  "
              L"Some folders could not be read; sizes are a lower bound.");
    EXPECT_EQ(Model::Summary(L"Scan finished.", drive.Root(), std::nullopt),
              L"Scan finished.  D:\\: 2.0 KB \u2014 1 files, 1 folders  \u2022  "
              L"Some folders could not be read; sizes are a lower bound.");
}

}  // namespace
}  // namespace Vantorel::Ui
