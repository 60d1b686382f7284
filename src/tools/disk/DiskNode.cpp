// The tree rules of a scanned node: order, paths, ancestry and the patch after a deletion.
#include "tools/disk/DiskNode.h"

#include <algorithm>
#include <limits>
#include <stdexcept>
#include <vector>

namespace Vantorel::Core {

uint16_t DiskNode::NameLength(size_t length) {
    if (length > std::numeric_limits<uint16_t>::max()) throw std::length_error("a name longer than a path can be");
    return static_cast<uint16_t>(length);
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

void DiskNode::RefreshErrorsFrom(DiskNode* folder) {
    for (DiskNode* a = folder; a; a = a->parent_) {
        const bool below = std::any_of(a->children_, a->children_ + a->childCount_,
                                       [](const DiskNode* c) { return c->HasErrors(); });
        // A folder's flag depends only on its children: once one stays, all above it stay.
        if (below == ((a->flags_ & kErrorBelow) != 0)) break;
        a->flags_ = static_cast<uint8_t>(below ? a->flags_ | kErrorBelow : a->flags_ & ~kErrorBelow);
    }
}

void DiskNode::SortChildren(std::vector<Keyed>& scratch) {
    scratch.clear();
    for (DiskNode* child : Children()) scratch.push_back({child->size_, child});
    // Sizes alone first, then names within each run of equal sizes: most sizes differ, and a
    // comparison of two numbers is far cheaper than one that may compare names.
    std::sort(scratch.begin(), scratch.end(), [](const Keyed& a, const Keyed& b) { return a.Size > b.Size; });
    for (auto run = scratch.begin(); run != scratch.end();) {
        auto end = run + 1;
        while (end != scratch.end() && end->Size == run->Size) ++end;
        if (end - run > 1) {
            std::sort(run, end, [](const Keyed& a, const Keyed& b) { return Text::ICompare(a.Node->Name(), b.Node->Name()) < 0; });
        }
        run = end;
    }
    for (size_t i = 0; i < scratch.size(); ++i) children_[i] = scratch[i].Node;
}

}  // namespace Vantorel::Core
