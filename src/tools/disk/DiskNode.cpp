// The tree rules of a scanned node: order, paths, ancestry and the patch after a deletion.
#include "tools/disk/DiskNode.h"

#include "core/support/Text.h"

#include <algorithm>
#include <vector>

namespace Vantorel::Core {

int DiskNode::BySize(const DiskNode& a, const DiskNode& b) noexcept {
    if (a.size_ != b.size_) return a.size_ > b.size_ ? -1 : 1;
    return Text::ICompare(a.Name(), b.Name());
}

std::wstring DiskNode::FullPath() const {
    std::vector<const DiskNode*> chain;
    for (const DiskNode* n = this; n; n = n->parent_) chain.push_back(n);
    std::wstring path;
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        if (it != chain.rbegin() && (path.empty() || path.back() != L'\\')) path.push_back(L'\\');
        path.append((*it)->Name());
    }
    return path;
}

bool DiskNode::IsUnder(const DiskNode& other) const noexcept {
    for (const DiskNode* n = parent_; n; n = n->parent_) {
        if (n == &other) return true;
    }
    return false;
}

void DiskNode::Detach() noexcept {
    DiskNode* parent = parent_;
    if (!parent) return;
    DiskNode** first = parent->children_;
    DiskNode** last = first + parent->childCount_;
    if (DiskNode** at = std::find(first, last, this); at != last) {
        std::copy(at + 1, last, at);
        --parent->childCount_;
    }
    const int64_t files = IsDirectory() || IsAggregate() ? fileCount_ : 1;
    const int64_t folders = IsDirectory() ? folderCount_ + 1 : 0;
    for (DiskNode* a = parent; a; a = a->parent_) {
        a->size_ -= size_;
        a->fileCount_ -= files;
        a->folderCount_ -= folders;
    }
    parent_ = nullptr;
    // The folder that could not be listed may be the one that left: the totals above are
    // then whole again.
    RefreshErrorsFrom(parent);
}

void DiskNode::RefreshErrorsFrom(DiskNode* folder) noexcept {
    for (DiskNode* a = folder; a; a = a->parent_) {
        const bool below = std::any_of(a->children_, a->children_ + a->childCount_,
                                       [](const DiskNode* c) { return c->HasErrors(); });
        // A folder's flag depends only on its children: once one stays, all above it stay.
        if (below == ((a->flags_ & kErrorBelow) != 0)) break;
        a->flags_ = static_cast<uint8_t>(below ? a->flags_ | kErrorBelow : a->flags_ & ~kErrorBelow);
    }
}

void DiskNode::SortChildren() noexcept {
    std::sort(children_, children_ + childCount_, &DiskNode::Before);
}

}  // namespace Vantorel::Core
