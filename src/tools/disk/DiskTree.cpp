#include "tools/disk/DiskTree.h"

#include <new>
#include <stdexcept>
#include <system_error>
#include <thread>

namespace Vantorel::Core {

DiskTree DiskTree::OfFile(std::wstring_view name, int64_t size, int64_t modified) {
    auto arena = std::make_unique<DiskArena>();
    DiskArena::Cursor cursor(*arena);
    auto* node = new (cursor.Allocate<DiskNode>(1)) DiskNode();
    node->name_ = cursor.Copy(name);
    node->nameLength_ = DiskNode::NameLength(name.size());
    node->size_ = size;
    node->modified_ = modified;
    return DiskTree(std::move(arena), node);
}

void DiskTree::ReplaceWith(DiskNode& node, DiskTree&& fresh) {
    if (!root_ || (&node != root_ && !node.IsUnder(*root_)))
        throw std::invalid_argument("the node does not belong to this tree");
    const DiskNode* scanned = fresh.root_;
    if (!scanned || !fresh.arena_) throw std::invalid_argument("the rescan is empty");

    const int64_t size = scanned->size_ - node.size_;
    const int64_t files = scanned->fileCount_ - node.fileCount_;
    const int64_t folders = scanned->folderCount_ - node.folderCount_;
    node.size_ = scanned->size_;
    node.fileCount_ = scanned->fileCount_;
    node.folderCount_ = scanned->folderCount_;
    node.modified_ = scanned->modified_;
    constexpr uint8_t errors = DiskNode::kOwnError | DiskNode::kErrorBelow;
    node.flags_ = static_cast<uint8_t>((node.flags_ & ~errors) | (scanned->flags_ & errors));
    node.children_ = scanned->children_;
    node.childCount_ = scanned->childCount_;
    for (DiskNode* child : node.Children()) child->parent_ = &node;

    std::vector<DiskNode::Keyed> scratch;
    for (DiskNode* a = node.parent_; a; a = a->parent_) {
        a->size_ += size;
        a->fileCount_ += files;
        a->folderCount_ += folders;
        a->SortChildren(scratch);
    }
    DiskNode::RefreshErrorsFrom(node.parent_);

    arena_->Adopt(std::move(*fresh.arena_));
    fresh.arena_.reset();
    fresh.root_ = nullptr;
}

void DiskTree::DiscardInBackground(DiskTree&& tree) {
    DiskTree doomed = std::move(tree);
    if (!doomed.arena_) return;
    try {
        std::thread([owned = std::move(doomed.arena_)]() mutable { owned.reset(); }).detach();
    } catch (const std::system_error&) {
        // No thread to be had: the tree is freed here after all.
    }
}

}  // namespace Vantorel::Core
