#pragma once
// One folder or file of a scanned tree, with the totals of everything below a folder. The
// Disk usage page and both charts read it; after a scan it changes only through Detach and
// DiskTree::ReplaceWith, on the UI thread.

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class DiskNode {
public:
    DiskNode(const DiskNode&) = delete;
    DiskNode& operator=(const DiskNode&) = delete;

    // The file name as listed; the scanned path for a root; "(N smaller files)" for the
    // node that stands for the files of a folder past its 1,500 largest.
    [[nodiscard]] std::wstring_view Name() const noexcept { return {name_, nameLength_}; }
    [[nodiscard]] DiskNode* Parent() const noexcept { return parent_; }
    // Sub-folders and files, sorted by BySize; empty for files, links and unreadable folders.
    [[nodiscard]] std::span<DiskNode* const> Children() const noexcept { return {children_, childCount_}; }
    // Bytes: a file's length (0 for a link), a folder's total.
    [[nodiscard]] int64_t Size() const noexcept { return size_; }
    // Files anywhere below a folder (those an aggregate stands for included); for the
    // aggregate, the files it stands for; 0 for a file.
    [[nodiscard]] int64_t FileCount() const noexcept { return fileCount_; }
    // Folders anywhere below a folder, links counted once and never entered.
    [[nodiscard]] int64_t FolderCount() const noexcept { return folderCount_; }
    // Last write as a UTC FILETIME; 0 when unknown.
    [[nodiscard]] int64_t Modified() const noexcept { return modified_; }
    [[nodiscard]] bool IsDirectory() const noexcept { return (flags_ & kDirectory) != 0; }
    // A symbolic link or junction: listed, never entered.
    [[nodiscard]] bool IsLink() const noexcept { return (flags_ & kLink) != 0; }
    [[nodiscard]] bool IsAggregate() const noexcept { return (flags_ & kAggregate) != 0; }
    // This folder or one below it could not be listed (completely): the totals are a lower bound.
    [[nodiscard]] bool HasErrors() const noexcept { return (flags_ & (kOwnError | kErrorBelow)) != 0; }

    [[nodiscard]] std::wstring FullPath() const;
    // Modified in the machine's local time; nothing when unknown.
    [[nodiscard]] std::optional<Invariant::DateTime> ModifiedLocal() const;
    // True when `other` is a proper ancestor.
    [[nodiscard]] bool IsUnder(const DiskNode& other) const noexcept;
    // Takes the node out of its parent (order of the others kept) and lowers the totals of
    // every ancestor; nothing for a node without a parent. The node stays valid as long as
    // its tree lives.
    void Detach() noexcept;

    // Larger size first; equal sizes by name, ordinal ignoring case. Negative when a goes first.
    // Inline: sorting children is a large part of building a tree.
    [[nodiscard]] static int BySize(const DiskNode& a, const DiskNode& b) noexcept {
        if (a.size_ != b.size_) return a.size_ > b.size_ ? -1 : 1;
        return Text::ICompare(a.Name(), b.Name());
    }

private:
    friend class DiskTree;
    friend class DiskTreeBuilder;

    static constexpr uint8_t kDirectory = 1, kLink = 2, kAggregate = 4, kOwnError = 8, kErrorBelow = 16;

    DiskNode() = default;
    // A name's length as stored; throws std::length_error past what any path can hold.
    [[nodiscard]] static uint16_t NameLength(size_t length);
    // Re-reads the error flag of the folder and its ancestors from their children, after a
    // child left or changed.
    static void RefreshErrorsFrom(DiskNode* folder);
    // A child's size beside it, so that sorting compares neighbouring numbers instead of
    // fetching a node from memory for every comparison.
    struct Keyed {
        int64_t Size;
        DiskNode* Node;
    };
    // Sorts the children by BySize; `scratch` is a buffer the caller reuses.
    void SortChildren(std::vector<Keyed>& scratch);

    const wchar_t* name_ = nullptr;
    DiskNode* parent_ = nullptr;
    DiskNode** children_ = nullptr;
    int64_t size_ = 0;
    int64_t fileCount_ = 0;
    // While a scan runs, a folder's count of sub-folders still being scanned.
    int64_t folderCount_ = 0;
    int64_t modified_ = 0;
    uint32_t childCount_ = 0;
    uint16_t nameLength_ = 0;
    uint8_t flags_ = 0;
};

// Small nodes are what keeps a scan of millions of entries within memory.
static_assert(sizeof(DiskNode) == 64);

}  // namespace Vantorel::Core
