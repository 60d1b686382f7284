// The disk scanner on real folders of the test prefix: FindFirstFileExW listings, paths past
// 260 characters, a folder link Wine shows with tag 0, single files and cancellation.
#include "core/files/Unlocker.h"
#include "core/support/Cancel.h"
#include "support/Fixtures.h"
#include "tools/disk/DiskScanner.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace Vantorel::Core {
namespace {

const DiskNode* Child(const DiskNode& folder, std::wstring_view name) {
    for (const DiskNode* c : folder.Children()) {
        if (c->Name() == name) return c;
    }
    return nullptr;
}

// Writes through the extended-length form, which a path past 260 characters needs.
void WriteLong(const std::wstring& path, size_t bytes) {
    const std::wstring folder = path.substr(0, path.rfind(L'\\'));
    for (size_t at = folder.find(L'\\', 3); at != std::wstring::npos; at = folder.find(L'\\', at + 1))
        ::CreateDirectoryW(Unlocker::Long(folder.substr(0, at)).c_str(), nullptr);
    ::CreateDirectoryW(Unlocker::Long(folder).c_str(), nullptr);
    Fixture::WriteBytes(Unlocker::Long(path), std::string(bytes, 'x'));
}

TEST(DiskScanner, ScansARealTree) {
    Fixture::TempFolder root;
    root.Write(L"a.bin", std::string(1000, 'a'));
    root.Write(L"sub\\b.bin", std::string(300, 'b'));
    root.Write(L"sub\\c.bin", std::string(300, 'c'));
    root.Write(L"sub\\deeper\\d.bin", std::string(5, 'd'));
    root.MakeFolder(L"empty");
    std::wstring deep = root.Path();
    while (deep.size() < 300) deep += L"\\a-long-folder-name";
    WriteLong(deep + L"\\far.bin", 77);

    for (unsigned parallelism : {1u, 4u}) {
        DiskScanner scanner;
        scanner.Parallelism = parallelism;
        const DiskTree tree = scanner.Scan(root.Path() + L"\\", {});
        const DiskNode& top = *tree.Root();
        EXPECT_EQ(top.Name(), root.Path());
        EXPECT_TRUE(top.IsDirectory());
        EXPECT_GT(top.Modified(), 0);
        EXPECT_TRUE(top.ModifiedLocal().has_value());
        EXPECT_EQ(top.Size(), 1000 + 600 + 5 + 77);
        EXPECT_EQ(top.FileCount(), 5);
        EXPECT_FALSE(top.HasErrors());
        const DiskNode* sub = Child(top, L"sub");
        ASSERT_NE(sub, nullptr);
        EXPECT_EQ(sub->Size(), 605);
        EXPECT_EQ(sub->FolderCount(), 1);
        EXPECT_EQ(sub->Children()[0]->Name(), L"b.bin");  // equal sizes by name
        EXPECT_EQ(Child(top, L"empty")->Size(), 0);
        EXPECT_EQ(top.Children()[0]->Name(), L"a.bin");
        EXPECT_EQ(scanner.FilesScanned(), 5);
        EXPECT_EQ(scanner.FoldersScanned(), top.FolderCount() + 1);
        EXPECT_EQ(scanner.BytesScanned(), top.Size());
        EXPECT_EQ(scanner.UnreadableFolders(), 0);
        EXPECT_FALSE(scanner.CurrentPath().empty());
    }
}

TEST(DiskScanner, AFolderLinkIsListedButNotEntered) {
    // Each test prefix holds C:\VantorelFixtures\links\box\folder-link, a host link to ..\target.
    const std::wstring box = L"C:\\VantorelFixtures\\links\\box";
    ASSERT_TRUE(Fixture::Exists(box + L"\\folder-link")) << "the test prefix lacks its link fixture";
    DiskScanner scanner;
    const DiskTree tree = scanner.Scan(box, {});
    const DiskNode* link = Child(*tree.Root(), L"folder-link");
    ASSERT_NE(link, nullptr);
    EXPECT_TRUE(link->IsLink());
    EXPECT_TRUE(link->IsDirectory());
    EXPECT_EQ(link->Size(), 0);
    EXPECT_TRUE(link->Children().empty());
    EXPECT_EQ(tree.Root()->FolderCount(), 1);
    EXPECT_EQ(scanner.FoldersScanned(), 1);  // the box alone: the target behind the link was never listed
    EXPECT_EQ(scanner.FilesScanned(), 0);
}

TEST(DiskScanner, AFileIsOneNodeAndTouchesNoCounter) {
    Fixture::TempFolder root;
    const std::wstring file = root.Write(L"single.dat", std::string(4321, 's'));
    DiskScanner scanner;
    const DiskTree tree = scanner.Scan(file, {});
    EXPECT_FALSE(tree.Root()->IsDirectory());
    EXPECT_EQ(tree.Root()->Name(), file);
    EXPECT_EQ(tree.Root()->Size(), 4321);
    EXPECT_GT(tree.Root()->Modified(), 0);
    EXPECT_EQ(scanner.FilesScanned(), 0);
    EXPECT_EQ(scanner.FoldersScanned(), 0);
    EXPECT_EQ(scanner.BytesScanned(), 0);
}

TEST(DiskScanner, AMissingPathIsAnUnreadableFolder) {
    DiskScanner scanner;
    const DiskTree tree = scanner.Scan(L"C:\\VantorelTests\\" + Fixture::UniqueName(L"Missing"), {});
    EXPECT_TRUE(tree.Root()->IsDirectory());
    EXPECT_TRUE(tree.Root()->HasErrors());
    EXPECT_EQ(tree.Root()->Modified(), 0);
    EXPECT_EQ(scanner.UnreadableFolders(), 1);
}

TEST(DiskScanner, AStoppedScanThrowsCancelled) {
    Fixture::TempFolder root;
    for (int i = 0; i < 20; ++i) root.Write(L"d" + std::to_wstring(i) + L"\\f.txt");
    std::stop_source stop;
    stop.request_stop();
    DiskScanner scanner;
    EXPECT_THROW((void)scanner.Scan(root.Path(), stop.get_token()), Cancelled);
}

}  // namespace
}  // namespace Vantorel::Core
