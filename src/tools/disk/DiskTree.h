#pragma once
// Owner of a scanned tree: its root and the arena that holds every node, name and child
// array. Moving a tree moves no node, so pointers into it stay valid as long as it lives.

#include "tools/disk/DiskArena.h"
#include "tools/disk/DiskNode.h"

#include <memory>
#include <utility>

namespace Vantorel::Core {

class DiskTree {
public:
    DiskTree() = default;
    // A moved-from tree is empty: its root pointer goes with the storage.
    DiskTree(DiskTree&& other) noexcept
        : arena_(std::move(other.arena_)), root_(std::exchange(other.root_, nullptr)) {}
    DiskTree& operator=(DiskTree&& other) noexcept {
        arena_ = std::move(other.arena_);
        root_ = std::exchange(other.root_, nullptr);
        return *this;
    }

    // A tree of one file, as a scan of a file path gives.
    [[nodiscard]] static DiskTree OfFile(std::wstring_view name, int64_t size, int64_t modified);

    // Null for an empty tree.
    [[nodiscard]] DiskNode* Root() const noexcept { return root_; }

    // Takes over a rescan of `node`, a node of this tree (the root or one below it): sizes,
    // counts, errors, time and children become those of the rescan, and every ancestor's
    // totals, error flag and child order follow. The rescan's storage joins this tree; `fresh`
    // is left empty. Throws std::invalid_argument for a node of another tree or an empty rescan.
    void ReplaceWith(DiskNode& node, DiskTree&& fresh);

    // Bytes of storage the tree holds.
    [[nodiscard]] size_t ReservedBytes() const { return arena_ ? arena_->ReservedBytes() : 0; }

    // Frees a tree on a thread of its own, so that the UI thread never waits for the release
    // of a big scan; `tree` is left empty.
    static void DiscardInBackground(DiskTree&& tree);

private:
    friend class DiskTreeBuilder;
    DiskTree(std::unique_ptr<DiskArena> arena, DiskNode* root) noexcept : arena_(std::move(arena)), root_(root) {}

    std::unique_ptr<DiskArena> arena_;
    DiskNode* root_ = nullptr;
};

}  // namespace Vantorel::Core
