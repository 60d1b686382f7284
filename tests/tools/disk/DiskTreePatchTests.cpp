// The changes a scanned tree takes afterwards: a deleted item detached, a rescanned folder
// put in place, and a tree handed away to be freed.
#include "support/MemoryDisk.h"
#include "tools/disk/DiskScanner.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::MemoryDisk;

DiskTree ScanOf(MemoryDisk& disk, std::wstring_view root) {
    DiskScanner scanner;
    return scanner.ScanFolder(root, 0, disk, {});
}

DiskNode* Find(const DiskNode& folder, std::wstring_view name) {
    for (DiskNode* c : folder.Children()) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

// C:\R
//   a\            b\big.bin (1000), b\small.bin (10), file.txt (100)
//   many\         1502 files of 1 byte (1500 kept, an aggregate of 2)
//   top.bin (50)
MemoryDisk SampleDisk() {
    MemoryDisk disk;
    disk.File(L"C:\\R\\a\\b\\big.bin", 1000);
    disk.File(L"C:\\R\\a\\b\\small.bin", 10);
    disk.File(L"C:\\R\\a\\file.txt", 100);
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\R\\many\\m" + std::to_wstring(i), 1);
    disk.File(L"C:\\R\\top.bin", 50);
    return disk;
}

struct Totals {
    int64_t Size, Files, Folders;
};
Totals Of(const DiskNode& n) { return {n.Size(), n.FileCount(), n.FolderCount()}; }

TEST(DiskTreePatch, DetachLowersEveryAncestor) {
    const struct {
        const wchar_t* name;
        std::vector<const wchar_t*> path;  // from the root
        Totals rootAfter, parentAfter;
    } cases[] = {
        {L"a file", {L"a", L"b", L"big.bin"}, {1000 + 10 + 100 + 1502 + 50 - 1000, 1506 - 1, 3}, {10, 1, 0}},
        {L"a folder", {L"a", L"b"}, {100 + 1502 + 50, 1506 - 2, 2}, {100, 1, 0}},
        {L"the aggregate", {L"many", L"(2 smaller files)"}, {2662 - 2, 1506 - 2, 3}, {1500, 1500, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        MemoryDisk disk = SampleDisk();
        const DiskTree tree = ScanOf(disk, L"C:\\R");
        DiskNode* root = tree.Root();
        ASSERT_EQ(root->Size(), 2662);
        ASSERT_EQ(root->FileCount(), 1506);
        ASSERT_EQ(root->FolderCount(), 3);
        DiskNode* node = root;
        for (const wchar_t* name : c.path) node = Find(*node, name);
        ASSERT_NE(node, nullptr);
        DiskNode* parent = node->Parent();
        const size_t siblings = parent->Children().size();
        node->Detach();
        EXPECT_EQ(node->Parent(), nullptr);
        EXPECT_EQ(parent->Children().size(), siblings - 1);
        EXPECT_EQ(Find(*parent, node->Name()), nullptr);
        const Totals r = Of(*root), p = Of(*parent);
        EXPECT_EQ(r.Size, c.rootAfter.Size);
        EXPECT_EQ(r.Files, c.rootAfter.Files);
        EXPECT_EQ(r.Folders, c.rootAfter.Folders);
        EXPECT_EQ(p.Size, c.parentAfter.Size);
        EXPECT_EQ(p.Files, c.parentAfter.Files);
        EXPECT_EQ(p.Folders, c.parentAfter.Folders);
        node->Detach();  // a second time: nothing
        EXPECT_EQ(Of(*root).Size, c.rootAfter.Size);
    }
}

TEST(DiskTreePatch, DetachKeepsTheOrderAndLeavesTheRootAlone) {
    MemoryDisk disk;
    for (int i = 1; i <= 5; ++i) disk.File(L"C:\\O\\f" + std::to_wstring(i), i * 10);
    const DiskTree tree = ScanOf(disk, L"C:\\O");
    Find(*tree.Root(), L"f3")->Detach();
    std::vector<std::wstring_view> names;
    for (const DiskNode* c : tree.Root()->Children()) names.push_back(c->Name());
    EXPECT_EQ(names, (std::vector<std::wstring_view>{L"f5", L"f4", L"f2", L"f1"}));
    tree.Root()->Detach();
    EXPECT_EQ(tree.Root()->Size(), 120);
}

TEST(DiskTreePatch, DetachingTheUnreadableFolderClearsTheFlagsAbove) {
    MemoryDisk disk;
    disk.File(L"C:\\E\\x\\shut\\f", 1);
    disk.Fail(L"C:\\E\\x\\shut");
    disk.Fail(L"C:\\E\\y");
    disk.File(L"C:\\E\\x\\ok", 1);
    const DiskTree tree = ScanOf(disk, L"C:\\E");
    DiskNode* x = Find(*tree.Root(), L"x");
    ASSERT_TRUE(x->HasErrors());
    Find(*x, L"shut")->Detach();
    EXPECT_FALSE(x->HasErrors());
    EXPECT_TRUE(tree.Root()->HasErrors());  // y still could not be read
    Find(*tree.Root(), L"y")->Detach();
    EXPECT_FALSE(tree.Root()->HasErrors());
}

TEST(DiskTreePatch, ReplaceWithTakesTheRescanAndResortsEveryAncestor) {
    MemoryDisk before;
    before.File(L"C:\\R\\a\\b\\old.bin", 100);
    before.File(L"C:\\R\\a\\peer.bin", 5'000'000);
    before.File(L"C:\\R\\z\\big.bin", 8'000'000);
    DiskTree tree = ScanOf(before, L"C:\\R");
    DiskNode* a = Find(*tree.Root(), L"a");
    DiskNode* b = Find(*a, L"b");
    ASSERT_EQ(tree.Root()->Children()[0]->Name(), L"z");
    ASSERT_EQ(a->Children()[0]->Name(), L"peer.bin");

    MemoryDisk after;  // b grew by 10 MB and gained a folder
    after.File(L"C:\\R\\a\\b\\old.bin", 100);
    after.File(L"C:\\R\\a\\b\\new\\grown.bin", 10'000'000);
    DiskTree fresh = ScanOf(after, L"C:\\R\\a\\b");
    tree.ReplaceWith(*b, std::move(fresh));

    EXPECT_EQ(fresh.Root(), nullptr);
    EXPECT_EQ(b->Name(), L"b");
    EXPECT_EQ(b->Parent(), a);
    EXPECT_EQ(b->Size(), 10'000'100);
    EXPECT_EQ(b->FileCount(), 2);
    EXPECT_EQ(b->FolderCount(), 1);
    for (const DiskNode* c : b->Children()) EXPECT_EQ(c->Parent(), b);
    EXPECT_EQ(Find(*b, L"new")->Children()[0]->FullPath(), L"C:\\R\\a\\b\\new\\grown.bin");
    EXPECT_EQ(a->Size(), 15'000'100);
    EXPECT_EQ(a->FileCount(), 3);
    EXPECT_EQ(a->FolderCount(), 2);
    EXPECT_EQ(tree.Root()->Size(), 23'000'100);
    EXPECT_EQ(tree.Root()->FolderCount(), 4);
    EXPECT_EQ(a->Children()[0], b);                    // re-sorted: b is now a's largest
    EXPECT_EQ(tree.Root()->Children()[0], a);          // and a the root's
}

TEST(DiskTreePatch, ReplaceWithRefreshesTheErrorFlagsAbove) {
    MemoryDisk broken;
    broken.File(L"C:\\R\\a\\b\\f", 1);
    broken.Fail(L"C:\\R\\a\\b");
    DiskTree tree = ScanOf(broken, L"C:\\R");
    DiskNode* a = Find(*tree.Root(), L"a");
    DiskNode* b = Find(*a, L"b");
    ASSERT_TRUE(tree.Root()->HasErrors());

    MemoryDisk readable;
    readable.File(L"C:\\R\\a\\b\\f", 1);
    tree.ReplaceWith(*b, ScanOf(readable, L"C:\\R\\a\\b"));
    EXPECT_FALSE(b->HasErrors());
    EXPECT_FALSE(a->HasErrors());
    EXPECT_FALSE(tree.Root()->HasErrors());

    MemoryDisk shutAgain;
    shutAgain.Fail(L"C:\\R\\a\\b");
    tree.ReplaceWith(*b, ScanOf(shutAgain, L"C:\\R\\a\\b"));
    EXPECT_TRUE(b->HasErrors());
    EXPECT_TRUE(a->HasErrors());
    EXPECT_TRUE(tree.Root()->HasErrors());
    EXPECT_EQ(tree.Root()->Size(), 0);
}

TEST(DiskTreePatch, ReplaceWithRefusesANodeOfAnotherTree) {
    MemoryDisk disk = SampleDisk();
    DiskTree tree = ScanOf(disk, L"C:\\R");
    const DiskTree other = ScanOf(disk, L"C:\\R");
    DiskTree fresh = ScanOf(disk, L"C:\\R\\a");
    EXPECT_THROW(tree.ReplaceWith(*Find(*other.Root(), L"a"), std::move(fresh)), std::invalid_argument);
    EXPECT_NE(fresh.Root(), nullptr);  // refused before anything was taken
    EXPECT_THROW(tree.ReplaceWith(*Find(*tree.Root(), L"a"), DiskTree()), std::invalid_argument);
}

TEST(DiskTreePatch, IsUnderMeansAProperAncestor) {
    MemoryDisk disk = SampleDisk();
    const DiskTree tree = ScanOf(disk, L"C:\\R");
    const DiskNode* a = Find(*tree.Root(), L"a");
    const DiskNode* b = Find(*a, L"b");
    const DiskNode* many = Find(*tree.Root(), L"many");
    EXPECT_TRUE(b->IsUnder(*a));
    EXPECT_TRUE(b->IsUnder(*tree.Root()));
    EXPECT_FALSE(b->IsUnder(*b));
    EXPECT_FALSE(a->IsUnder(*b));
    EXPECT_FALSE(b->IsUnder(*many));
}

TEST(DiskTreePatch, DiscardInBackgroundTakesTheTreeAway) {
    MemoryDisk disk = SampleDisk();
    DiskTree tree = ScanOf(disk, L"C:\\R");
    ASSERT_GT(tree.ReservedBytes(), 0u);
    DiskTree::DiscardInBackground(std::move(tree));
    EXPECT_EQ(tree.Root(), nullptr);
    EXPECT_EQ(tree.ReservedBytes(), 0u);
}

TEST(DiskTreePatch, OfFileIsOneNodeWithoutChildren) {
    const DiskTree tree = DiskTree::OfFile(L"C:\\pagefile.sys", 4096, 1234);
    EXPECT_FALSE(tree.Root()->IsDirectory());
    EXPECT_EQ(tree.Root()->Size(), 4096);
    EXPECT_EQ(tree.Root()->Modified(), 1234);
    EXPECT_EQ(tree.Root()->FileCount(), 0);
    EXPECT_TRUE(tree.Root()->Children().empty());
}

}  // namespace
}  // namespace Vantorel::Core
