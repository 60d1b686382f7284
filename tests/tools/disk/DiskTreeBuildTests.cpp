// The scan's tree builder over a tree held in memory: totals, order, the file cap, links,
// unreadable folders, counters and cancellation, with one worker and with several.
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "support/MemoryDisk.h"
#include "tools/disk/DiskScanner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <map>
#include <random>
#include <set>
#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::MemoryDisk;

DiskTree ScanOf(MemoryDisk& disk, std::wstring_view root, unsigned parallelism = 1, std::stop_token token = {}) {
    DiskScanner scanner;
    scanner.Parallelism = parallelism;
    return scanner.ScanFolder(root, 0, disk, token);
}

const DiskNode* Child(const DiskNode& folder, std::wstring_view name) {
    for (const DiskNode* c : folder.Children()) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

// What a folder's totals must be, worked out from the generated model, not from the tree.
struct Expected {
    int64_t Size = 0, Files = 0, Folders = 0;
};

// A random tree: nested folders with files of random sizes (some equal), a few links.
struct GeneratedTree {
    MemoryDisk Disk;
    std::map<std::wstring, Expected> Totals;  // every scanned folder
    int64_t Files = 0, Folders = 0, Bytes = 0;

    explicit GeneratedTree(unsigned seed) {
        std::mt19937 random(seed);
        Totals[L"C:\\T"];
        Disk.Folder(L"C:\\T");
        Folders = 1;
        Grow(random, L"C:\\T", 0);
    }

    Expected Grow(std::mt19937& random, const std::wstring& path, int depth) {
        Expected total;
        const int files = static_cast<int>(random() % 12);
        for (int i = 0; i < files; ++i) {
            const int64_t size = static_cast<int64_t>(random() % 4) * 1000 + static_cast<int64_t>(random() % 3);
            Disk.File(path + L"\\f" + std::to_wstring(i) + L".bin", size);
            total.Size += size;
            ++total.Files;
            ++Files;
            Bytes += size;
        }
        if (random() % 5 == 0) {
            Disk.Reparse(path + L"\\link", true, 0);
            ++total.Folders;
        }
        const int folders = depth >= 5 ? 0 : static_cast<int>(random() % 5);
        for (int i = 0; i < folders; ++i) {
            const std::wstring sub = path + L"\\d" + std::to_wstring(i);
            Disk.Folder(sub);
            ++Folders;
            const Expected below = Grow(random, sub, depth + 1);
            total.Size += below.Size;
            total.Files += below.Files;
            total.Folders += below.Folders + 1;
        }
        Totals[path] = total;
        return total;
    }
};

void ExpectSortedAndLinked(const DiskNode& folder) {
    const auto children = folder.Children();
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_EQ(children[i]->Parent(), &folder);
        if (i > 0) {
            EXPECT_LT(DiskNode::BySize(*children[i - 1], *children[i]), 0) << Text::ToUtf8(folder.FullPath());
        }
        ExpectSortedAndLinked(*children[i]);
    }
}

void CheckTotals(const DiskNode& folder, const std::map<std::wstring, Expected>& totals, size_t& checked) {
    if (!folder.IsDirectory() || folder.IsLink()) return;
    const auto found = totals.find(folder.FullPath());
    ASSERT_NE(found, totals.end()) << Text::ToUtf8(folder.FullPath());
    EXPECT_EQ(folder.Size(), found->second.Size) << Text::ToUtf8(folder.FullPath());
    EXPECT_EQ(folder.FileCount(), found->second.Files) << Text::ToUtf8(folder.FullPath());
    EXPECT_EQ(folder.FolderCount(), found->second.Folders) << Text::ToUtf8(folder.FullPath());
    ++checked;
    for (const DiskNode* c : folder.Children()) CheckTotals(*c, totals, checked);
}

TEST(DiskTreeBuild, TotalsOrderAndCountersOnGeneratedTrees) {
    for (unsigned parallelism : {1u, 2u, 8u}) {
        for (unsigned seed : {1u, 7u, 42u}) {
            SCOPED_TRACE(testing::Message() << "parallelism " << parallelism << ", seed " << seed);
            GeneratedTree generated(seed);
            DiskScanner scanner;
            scanner.Parallelism = parallelism;
            const DiskTree tree = scanner.ScanFolder(L"C:\\T", 0, generated.Disk, {});
            ASSERT_NE(tree.Root(), nullptr);
            size_t checked = 0;
            CheckTotals(*tree.Root(), generated.Totals, checked);
            EXPECT_EQ(checked, generated.Totals.size());
            ExpectSortedAndLinked(*tree.Root());
            EXPECT_FALSE(tree.Root()->HasErrors());
            EXPECT_EQ(scanner.FilesScanned(), generated.Files);
            EXPECT_EQ(scanner.FoldersScanned(), generated.Folders);
            EXPECT_EQ(scanner.BytesScanned(), generated.Bytes);
            EXPECT_EQ(scanner.UnreadableFolders(), 0);
            EXPECT_TRUE(Text::IStartsWith(scanner.CurrentPath(), L"C:\\T"));
        }
    }
}

TEST(DiskTreeBuild, FileCapKeepsTheLargestAndSumsTheRest) {
    const struct {
        int files;
        bool aggregate;
    } cases[] = {{1500, false}, {1501, true}, {5000, true}, {20000, true}};  // 20,000: the listing drops files too
    for (const auto& c : cases) {
        SCOPED_TRACE(c.files);
        MemoryDisk disk;
        disk.Folder(L"C:\\F");
        disk.Folder(L"C:\\F\\sub");
        int64_t total = 0;
        // Sizes 1..files, listed in a shuffled order so the selection cannot rely on it.
        std::vector<int> sizes(static_cast<size_t>(c.files));
        for (int i = 0; i < c.files; ++i) sizes[static_cast<size_t>(i)] = i + 1;
        std::shuffle(sizes.begin(), sizes.end(), std::mt19937(3));
        for (int size : sizes) {
            disk.File(L"C:\\F\\file" + std::to_wstring(size), size);
            total += size;
        }
        const DiskTree tree = ScanOf(disk, L"C:\\F", 2);
        const DiskNode& root = *tree.Root();
        EXPECT_EQ(root.FileCount(), c.files);
        EXPECT_EQ(root.Size(), total);
        const auto children = root.Children();
        const auto aggregates = std::count_if(children.begin(), children.end(), [](auto* n) { return n->IsAggregate(); });
        EXPECT_EQ(aggregates, c.aggregate ? 1 : 0);
        const auto plainFiles = std::count_if(children.begin(), children.end(),
                                              [](auto* n) { return !n->IsDirectory() && !n->IsAggregate(); });
        EXPECT_EQ(plainFiles, std::min(c.files, 1500));
        if (!c.aggregate) continue;
        const DiskNode* aggregate = *std::find_if(children.begin(), children.end(), [](auto* n) { return n->IsAggregate(); });
        const int64_t rest = c.files - 1500;
        EXPECT_EQ(aggregate->Name(), L"(" + std::to_wstring(rest) + L" smaller files)");
        EXPECT_EQ(aggregate->FileCount(), rest);
        EXPECT_EQ(aggregate->Size(), rest * (rest + 1) / 2);  // the smallest files 1..rest
        EXPECT_FALSE(aggregate->IsDirectory());
        EXPECT_EQ(aggregate->Modified(), 0);
        EXPECT_EQ(aggregate->Parent(), &root);
        // The smallest file kept is the first one above the aggregated ones.
        int64_t smallestKept = INT64_MAX;
        for (const DiskNode* n : children) {
            if (!n->IsDirectory() && !n->IsAggregate()) smallestKept = std::min(smallestKept, n->Size());
        }
        EXPECT_EQ(smallestKept, rest + 1);
    }
}

TEST(DiskTreeBuild, CapBreaksEqualSizesByNameIgnoringCase) {
    MemoryDisk disk;
    disk.Folder(L"C:\\E");
    for (int i = 0; i < 1502; ++i) disk.File(L"C:\\E\\n" + std::to_wstring(10000 + i), 5);
    disk.File(L"C:\\E\\A", 5);  // "A" < "n10000" ignoring case: kept; the three last names go
    const DiskTree tree = ScanOf(disk, L"C:\\E");
    const auto children = tree.Root()->Children();
    ASSERT_EQ(children.size(), 1501u);
    EXPECT_EQ(children.front()->Name(), L"(3 smaller files)");  // 15 bytes: the largest child
    EXPECT_EQ(children.front()->Size(), 15);
    EXPECT_EQ(children[1]->Name(), L"A");
    EXPECT_EQ(children.back()->Name(), L"n11498");
}

// Past a few thousand files the listing itself keeps only the largest; ties across its drops
// must still go by name, and the counters must still see every file.
TEST(DiskTreeBuild, HugeFolderOfEqualSizesKeepsTheFirstNamesAndCountsEveryFile) {
    MemoryDisk disk;
    disk.Folder(L"C:\\H");
    disk.Folder(L"C:\\H\\inside");
    constexpr int kFiles = 9000;
    for (int i = kFiles - 1; i >= 0; --i) disk.File(L"C:\\H\\N" + std::to_wstring(100000 + i), 3);
    disk.File(L"C:\\H\\big", 50);
    DiskScanner scanner;
    const DiskTree tree = scanner.ScanFolder(L"C:\\H", 0, disk, {});
    const DiskNode& root = *tree.Root();
    EXPECT_EQ(scanner.FilesScanned(), kFiles + 1);
    EXPECT_EQ(root.FileCount(), kFiles + 1);
    EXPECT_EQ(root.Size(), kFiles * 3 + 50);
    EXPECT_NE(Child(root, L"inside"), nullptr);
    EXPECT_NE(Child(root, L"big"), nullptr);
    std::vector<std::wstring> kept;
    for (const DiskNode* n : root.Children()) {
        if (!n->IsDirectory() && !n->IsAggregate() && n->Name() != L"big") kept.push_back(std::wstring(n->Name()));
    }
    std::sort(kept.begin(), kept.end());
    ASSERT_EQ(kept.size(), 1499u);
    EXPECT_EQ(kept.front(), L"N100000");
    EXPECT_EQ(kept.back(), L"N101498");
    const DiskNode* rest = Child(root, L"(7501 smaller files)");
    ASSERT_NE(rest, nullptr);
    EXPECT_EQ(rest->Size(), 7501 * 3);
}

TEST(DiskListing, DropsKeepFoldersInOrderAndTheLargestFilesWithTheirNames) {
    DiskListing listing;
    listing.KeepLargestFiles(2);
    listing.Add(L"folder a", DiskAttributes::Directory, 0, 0, 1);
    for (int i = 0; i < 8; ++i) listing.Add(L"f" + std::to_wstring(i), 0, 0, i * 10, 2);
    listing.Add(L"folder b", DiskAttributes::Directory, 0, 0, 3);
    listing.Add(L"link", DiskAttributes::ReparsePoint, DiskAttributes::NameSurrogateTag, 1000, 4);
    const auto names = [&] {
        std::vector<std::wstring> all;
        for (const auto& e : listing.Entries()) all.push_back(std::wstring(listing.Name(e)));
        return all;
    };
    // The eighth file reaches four times the limit: the six smaller ones went, then "link" came.
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"folder a", L"f6", L"f7", L"folder b", L"link"}));
    EXPECT_EQ(listing.DroppedFiles(), 6u);
    EXPECT_EQ(listing.DroppedBytes(), 0 + 10 + 20 + 30 + 40 + 50);
    EXPECT_EQ(listing.Names(), L"folder af6f7folder blink");
    // A link adds nothing to the size, so it goes before any file with data.
    listing.KeepLargestFiles(1);
    EXPECT_EQ(names(), (std::vector<std::wstring>{L"folder a", L"f7", L"folder b"}));
    EXPECT_EQ(listing.DroppedFiles(), 8u);
    EXPECT_EQ(listing.DroppedBytes(), 150 + 60);
    listing.Clear();
    EXPECT_TRUE(listing.Entries().empty());
    EXPECT_EQ(listing.DroppedFiles(), 0u);
    EXPECT_EQ(listing.FileLimit(), 1u);
}

TEST(DiskTreeBuild, EqualSizesSortByNameIgnoringCase) {
    MemoryDisk disk;
    disk.File(L"C:\\S\\B", 10);
    disk.File(L"C:\\S\\a", 10);
    disk.File(L"C:\\S\\c", 20);
    disk.Folder(L"C:\\S\\Z");
    const DiskTree tree = ScanOf(disk, L"C:\\S");
    const auto children = tree.Root()->Children();
    ASSERT_EQ(children.size(), 4u);
    EXPECT_EQ(children[0]->Name(), L"c");
    EXPECT_EQ(children[1]->Name(), L"a");
    EXPECT_EQ(children[2]->Name(), L"B");
    EXPECT_EQ(children[3]->Name(), L"Z");
}

TEST(DiskTreeBuild, LinksAreListedButNeverEntered) {
    MemoryDisk disk;
    disk.File(L"C:\\L\\plain.txt", 100);
    disk.Reparse(L"C:\\L\\wine-link", true, 0);
    disk.Reparse(L"C:\\L\\symlink", true, MemoryDisk::SymbolicLinkTag);
    disk.Reparse(L"C:\\L\\junction", true, MemoryDisk::MountPointTag);
    disk.Reparse(L"C:\\L\\file-link", false, MemoryDisk::SymbolicLinkTag, 4096);
    disk.Reparse(L"C:\\L\\cloud", true, MemoryDisk::CloudTag);  // a placeholder folder: entered
    disk.File(L"C:\\L\\cloud\\inside.txt", 7);
    disk.Reparse(L"C:\\L\\cloud-file", false, MemoryDisk::CloudTag, 50);
    std::set<std::wstring> listed;
    disk.OnList = [&](std::wstring_view path) { listed.emplace(path); };

    DiskScanner scanner;
    const DiskTree tree = scanner.ScanFolder(L"C:\\L", 0, disk, {});
    const DiskNode& root = *tree.Root();
    EXPECT_EQ(listed, (std::set<std::wstring>{L"C:\\L", L"C:\\L\\cloud"}));
    for (const wchar_t* name : {L"wine-link", L"symlink", L"junction"}) {
        const DiskNode* link = Child(root, name);
        ASSERT_NE(link, nullptr) << Text::ToUtf8(name);
        EXPECT_TRUE(link->IsLink());
        EXPECT_TRUE(link->IsDirectory());
        EXPECT_EQ(link->Size(), 0);
        EXPECT_TRUE(link->Children().empty());
    }
    const DiskNode* fileLink = Child(root, L"file-link");
    ASSERT_NE(fileLink, nullptr);
    EXPECT_TRUE(fileLink->IsLink());
    EXPECT_FALSE(fileLink->IsDirectory());
    EXPECT_EQ(fileLink->Size(), 0);
    EXPECT_FALSE(Child(root, L"cloud")->IsLink());
    EXPECT_EQ(Child(root, L"cloud-file")->Size(), 50);
    EXPECT_EQ(root.Size(), 100 + 7 + 50);
    EXPECT_EQ(root.FileCount(), 4);    // plain, file link, cloud file, the file in the cloud folder
    EXPECT_EQ(root.FolderCount(), 4);  // three links and the placeholder folder
    EXPECT_EQ(scanner.FilesScanned(), 4);
    EXPECT_EQ(scanner.FoldersScanned(), 2);
    EXPECT_EQ(scanner.BytesScanned(), 157);
}

TEST(DiskTreeBuild, UnreadableFoldersFlagEveryFolderAbove) {
    MemoryDisk disk;
    disk.File(L"C:\\U\\a\\b\\shut\\never.txt", 5);
    disk.Fail(L"C:\\U\\a\\b\\shut");
    disk.File(L"C:\\U\\a\\b\\ok.txt", 3);
    disk.Folder(L"C:\\U\\empty");
    disk.File(L"C:\\U\\half\\first.txt", 11);
    disk.BreakOff(L"C:\\U\\half");
    for (unsigned parallelism : {1u, 4u}) {
        DiskScanner scanner;
        scanner.Parallelism = parallelism;
        const DiskTree tree = scanner.ScanFolder(L"C:\\U", 0, disk, {});
        const DiskNode& root = *tree.Root();
        const DiskNode* a = Child(root, L"a");
        const DiskNode* b = Child(*a, L"b");
        const DiskNode* shut = Child(*b, L"shut");
        const DiskNode* empty = Child(root, L"empty");
        const DiskNode* half = Child(root, L"half");
        EXPECT_TRUE(shut->HasErrors());
        EXPECT_TRUE(shut->Children().empty());
        EXPECT_EQ(shut->Size(), 0);
        EXPECT_TRUE(b->HasErrors());
        EXPECT_TRUE(a->HasErrors());
        EXPECT_TRUE(root.HasErrors());
        EXPECT_FALSE(empty->HasErrors());
        EXPECT_TRUE(empty->Children().empty());
        EXPECT_EQ(empty->Size(), 0);
        // A listing that broke off keeps what it listed, and says it is incomplete.
        EXPECT_TRUE(half->HasErrors());
        EXPECT_EQ(half->Size(), 11);
        EXPECT_EQ(root.Size(), 14);
        EXPECT_EQ(scanner.UnreadableFolders(), 2);
    }
}

TEST(DiskTreeBuild, RootThatCannotBeListedIsAnEmptyFlaggedFolder) {
    MemoryDisk disk;
    DiskScanner scanner;
    const DiskTree tree = scanner.ScanFolder(L"C:\\missing\\", 0, disk, {});
    EXPECT_EQ(tree.Root()->Name(), L"C:\\missing");
    EXPECT_TRUE(tree.Root()->IsDirectory());
    EXPECT_TRUE(tree.Root()->HasErrors());
    EXPECT_TRUE(tree.Root()->Children().empty());
    EXPECT_EQ(scanner.FoldersScanned(), 1);
    EXPECT_EQ(scanner.UnreadableFolders(), 1);
}

TEST(DiskTreeBuild, DeepChainsNeedNoDeepStack) {
    MemoryDisk disk;
    std::wstring path = L"C:\\D";
    disk.Folder(path);
    constexpr int kDepth = 2000;
    for (int i = 0; i < kDepth; ++i) {
        path += L"\\x";
        disk.Folder(path);
    }
    disk.File(path + L"\\leaf", 9);
    const DiskTree tree = ScanOf(disk, L"C:\\D", 3);
    EXPECT_EQ(tree.Root()->Size(), 9);
    EXPECT_EQ(tree.Root()->FolderCount(), kDepth);
    EXPECT_EQ(tree.Root()->FileCount(), 1);
}

TEST(DiskTreeBuild, StopBeforeTheScanThrowsCancelled) {
    MemoryDisk disk;
    disk.File(L"C:\\C\\f", 1);
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW((void)ScanOf(disk, L"C:\\C", 4, stop.get_token()), Cancelled);
}

TEST(DiskTreeBuild, StopDuringTheParallelTopLevelEndsWithinOneListingPerWorker) {
    MemoryDisk disk;
    for (int i = 0; i < 40; ++i) {
        for (int j = 0; j < 10; ++j) disk.File(L"C:\\P\\d" + std::to_wstring(i) + L"\\e" + std::to_wstring(j) + L"\\f", 1);
    }
    constexpr unsigned kWorkers = 4;
    std::stop_source stop;
    std::atomic<int> listings{0}, afterStop{0};
    disk.OnList = [&](std::wstring_view) {
        if (stop.stop_requested()) ++afterStop;
        if (++listings == 20) stop.request_stop();
    };
    EXPECT_THROW((void)ScanOf(disk, L"C:\\P", kWorkers, stop.get_token()), Cancelled);
    // Workers that had passed their check when the stop came finish that one listing.
    EXPECT_LT(afterStop.load(), static_cast<int>(kWorkers));
    EXPECT_LT(listings.load(), 20 + static_cast<int>(kWorkers));
}

TEST(DiskTreeBuild, AnyOtherFailureReachesTheCaller) {
    MemoryDisk disk;
    for (int i = 0; i < 8; ++i) disk.File(L"C:\\X\\d" + std::to_wstring(i) + L"\\f", 1);
    disk.OnList = [](std::wstring_view path) {
        if (path == L"C:\\X\\d5") throw std::runtime_error("device gone");
    };
    for (unsigned parallelism : {1u, 4u}) {
        try {
            (void)ScanOf(disk, L"C:\\X", parallelism);
            ADD_FAILURE() << "no failure";
        } catch (const std::runtime_error& e) {
            EXPECT_STREQ(e.what(), "device gone");
        }
    }
}

TEST(DiskTreeBuild, RootNameKeepsADriveRootsBackslashOnly) {
    const struct {
        const wchar_t* path;
        const wchar_t* name;
    } cases[] = {
        {L"C:\\", L"C:\\"},         {L"C:\\\\", L"C:\\"},       {L"D:\\Data\\", L"D:\\Data"},
        {L"D:\\Data\\\\", L"D:\\Data"}, {L"D:\\Data", L"D:\\Data"}, {L"\\\\?\\C:\\", L"\\\\?\\C:"},
    };
    for (const auto& c : cases) EXPECT_EQ(DiskScanner::RootName(c.path), c.name) << Text::ToUtf8(c.path);
}

TEST(DiskTreeBuild, FullPathsJoinWithOneBackslash) {
    MemoryDisk disk;
    disk.File(L"C:\\x\\y.txt", 1);
    disk.File(L"D:\\Data\\sub\\z.txt", 1);
    const DiskTree drive = ScanOf(disk, L"C:\\");
    const DiskNode* x = Child(*drive.Root(), L"x");
    EXPECT_EQ(drive.Root()->Name(), L"C:\\");
    EXPECT_EQ(x->FullPath(), L"C:\\x");
    EXPECT_EQ(x->Children()[0]->FullPath(), L"C:\\x\\y.txt");
    const DiskTree folder = ScanOf(disk, L"D:\\Data\\");
    EXPECT_EQ(folder.Root()->FullPath(), L"D:\\Data");
    EXPECT_EQ(Child(*folder.Root(), L"sub")->Children()[0]->FullPath(), L"D:\\Data\\sub\\z.txt");
}

}  // namespace
}  // namespace Vantorel::Core
