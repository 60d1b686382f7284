// Folder emptying over a small file system held in memory: what goes, what stays, and that
// nothing behind a link is ever listed or touched.
#include "tools/spaces/FolderEmptier.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kFolder = DiskAttributes::Directory;
constexpr uint32_t kReadOnly = 0x1;
constexpr uint32_t kLink = DiskAttributes::Directory | DiskAttributes::ReparsePoint;

class MemoryVolume final : public DiskLister, public EntryRemover {
public:
    void Add(const std::wstring& path, uint32_t attributes) { entries_[path] = attributes; }
    void Lock(const std::wstring& path) { locked_.insert(path); }
    void FailListing(const std::wstring& path) { unreadable_.insert(path); }
    [[nodiscard]] bool Has(const std::wstring& path) const { return entries_.contains(path); }

    std::vector<std::wstring> Listed;
    std::vector<std::pair<std::wstring, uint32_t>> Removed;  // with the attributes passed

    DiskListStatus List(std::wstring_view folder, DiskListing& out) override {
        out.Clear();
        Listed.emplace_back(folder);
        if (unreadable_.contains(std::wstring(folder))) return DiskListStatus::Failed;
        for (const auto& [path, attributes] : entries_) {
            if (ParentOf(path) == folder) out.Add(path.substr(path.rfind(L'\\') + 1), attributes, 0, 1, 0);
        }
        return DiskListStatus::Complete;
    }
    bool RemoveFile(std::wstring_view path, uint32_t attributes) override { return Remove(path, attributes, false); }
    bool RemoveFolder(std::wstring_view path, uint32_t attributes) override { return Remove(path, attributes, true); }

private:
    static std::wstring_view ParentOf(std::wstring_view path) { return path.substr(0, path.rfind(L'\\')); }

    bool Remove(std::wstring_view path, uint32_t attributes, bool folder) {
        const std::wstring p(path);
        Removed.emplace_back(p, attributes);
        const auto found = entries_.find(p);
        if (found == entries_.end() || locked_.contains(p)) return false;
        EXPECT_EQ(((found->second & kFolder) != 0), folder) << "wrong kind of removal for a path";
        // A folder goes only when empty; a link goes as the link, whatever its target holds.
        if ((found->second & kLink) == kFolder) {
            for (const auto& [other, a] : entries_) {
                if (ParentOf(other) == p) return false;
            }
        }
        entries_.erase(found);
        return true;
    }

    std::map<std::wstring, uint32_t> entries_;
    std::set<std::wstring> locked_, unreadable_;
};

TEST(FolderEmptier, EmptiesEverythingAndKeepsTheFolder) {
    MemoryVolume v;
    v.Add(L"C:\\T", kFolder);
    v.Add(L"C:\\T\\a.txt", 0);
    v.Add(L"C:\\T\\ro.txt", kReadOnly);
    v.Add(L"C:\\T\\sub", kFolder);
    v.Add(L"C:\\T\\sub\\deep", kFolder | kReadOnly);
    v.Add(L"C:\\T\\sub\\deep\\b.txt", kReadOnly);
    const auto outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_TRUE(outcome.Listed);
    EXPECT_EQ(outcome.InUse, 0);
    EXPECT_TRUE(v.Has(L"C:\\T"));
    for (const wchar_t* gone : {L"C:\\T\\a.txt", L"C:\\T\\ro.txt", L"C:\\T\\sub", L"C:\\T\\sub\\deep\\b.txt"}) {
        EXPECT_FALSE(v.Has(gone));
    }
    // The remover learns each entry's attributes, so it can clear a read-only one first.
    for (const auto& [path, attributes] : v.Removed) {
        if (path == L"C:\\T\\sub\\deep\\b.txt" || path == L"C:\\T\\ro.txt") {
            EXPECT_TRUE(attributes & kReadOnly);
        }
    }
}

TEST(FolderEmptier, EntriesThatStayCountOncePerTopEntry) {
    MemoryVolume v;
    v.Add(L"C:\\T", kFolder);
    v.Add(L"C:\\T\\busy1.log", 0);
    v.Add(L"C:\\T\\busy2.log", 0);
    v.Add(L"C:\\T\\free.log", 0);
    v.Add(L"C:\\T\\half", kFolder);
    v.Add(L"C:\\T\\half\\stuck1", 0);
    v.Add(L"C:\\T\\half\\stuck2", 0);
    v.Add(L"C:\\T\\half\\free", 0);
    for (const wchar_t* p : {L"C:\\T\\busy1.log", L"C:\\T\\busy2.log", L"C:\\T\\half\\stuck1", L"C:\\T\\half\\stuck2"}) {
        v.Lock(p);
    }
    const auto outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_EQ(outcome.InUse, 3);  // two files, and the folder emptied only in part
    EXPECT_FALSE(v.Has(L"C:\\T\\free.log"));
    EXPECT_FALSE(v.Has(L"C:\\T\\half\\free"));
    EXPECT_TRUE(v.Has(L"C:\\T\\half"));
}

TEST(FolderEmptier, LinksAreRemovedAsLinksAndNeverListed) {
    MemoryVolume v;
    v.Add(L"C:\\T", kFolder);
    v.Add(L"C:\\T\\junction", kLink);
    v.Add(L"C:\\T\\sub", kFolder);
    v.Add(L"C:\\T\\sub\\inner-link", kLink);
    v.Add(L"C:\\T\\placeholder", kFolder | DiskAttributes::ReparsePoint | 0x400000);
    // What the links point to, as the volume would show it if a link were entered.
    v.Add(L"C:\\T\\junction\\precious.doc", 0);
    const auto outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_EQ(v.Listed, (std::vector<std::wstring>{L"C:\\T", L"C:\\T\\sub"}));
    EXPECT_TRUE(v.Has(L"C:\\T\\junction\\precious.doc"));
    EXPECT_FALSE(v.Has(L"C:\\T\\junction"));
    EXPECT_FALSE(v.Has(L"C:\\T\\sub"));
    EXPECT_FALSE(v.Has(L"C:\\T\\placeholder"));
    for (const auto& [path, attributes] : v.Removed) EXPECT_NE(path, L"C:\\T\\junction\\precious.doc");
    EXPECT_EQ(outcome.InUse, 0);
}

TEST(FolderEmptier, DeepNestingNeedsNoDeepStack) {
    MemoryVolume v;
    std::wstring path = L"C:\\T";
    v.Add(path, kFolder);
    for (int i = 0; i < 3000; ++i) {
        path += L"\\d";
        v.Add(path, kFolder);
    }
    v.Add(path + L"\\leaf", 0);
    const auto outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_EQ(outcome.InUse, 0);
    EXPECT_FALSE(v.Has(L"C:\\T\\d"));
}

TEST(FolderEmptier, UnreadableFoldersAndRoots) {
    MemoryVolume v;
    v.Add(L"C:\\T", kFolder);
    v.Add(L"C:\\T\\shut", kFolder);
    v.Add(L"C:\\T\\shut\\x", 0);
    v.FailListing(L"C:\\T\\shut");
    auto outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_TRUE(outcome.Listed);
    EXPECT_EQ(outcome.InUse, 1);
    EXPECT_TRUE(v.Has(L"C:\\T\\shut\\x"));

    v.FailListing(L"C:\\T");
    outcome = FolderEmptier::Empty(L"C:\\T", v, v);
    EXPECT_FALSE(outcome.Listed);
    EXPECT_EQ(outcome.InUse, 0);
}

}  // namespace
}  // namespace Vantorel::Core
