#include "tools/disk/DiskListing.h"

#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core {

bool DiskListing::Larger(const Entry& a, const Entry& b) const noexcept {
    const int64_t sa = FileSize(a), sb = FileSize(b);
    if (sa != sb) return sa > sb;
    return Text::ICompare(Name(a), Name(b)) < 0;
}

void DiskListing::KeepLargestFiles(size_t files) {
    fileLimit_ = files;
    if (files_ > fileLimit_) DropSmallerFiles();
}

void DiskListing::Clear() noexcept {
    entries_.clear();
    names_.clear();
    files_ = 0;
    droppedFiles_ = 0;
    droppedBytes_ = 0;
}

void DiskListing::Add(std::wstring_view name, uint32_t attributes, uint32_t reparseTag, int64_t size,
                      int64_t modified) {
    entries_.push_back({size, modified, attributes, reparseTag, static_cast<uint32_t>(names_.size()),
                        static_cast<uint32_t>(name.size())});
    names_.insert(names_.end(), name.begin(), name.end());
    if (IsFolder(entries_.back())) return;
    if (++files_ / kDropFactor >= fileLimit_) DropSmallerFiles();
}

void DiskListing::DropSmallerFiles() {
    order_.clear();
    for (uint32_t i = 0; i < entries_.size(); ++i) {
        if (!IsFolder(entries_[i])) order_.push_back(i);
    }
    if (order_.size() <= fileLimit_) return;
    const auto keptEnd = order_.begin() + static_cast<ptrdiff_t>(fileLimit_);
    std::nth_element(order_.begin(), keptEnd, order_.end(),
                     [this](uint32_t a, uint32_t b) { return Larger(entries_[a], entries_[b]); });
    constexpr uint32_t kDropped = UINT32_MAX;  // no name is that long
    for (auto it = keptEnd; it != order_.end(); ++it) {
        Entry& dropped = entries_[*it];
        ++droppedFiles_;
        droppedBytes_ += FileSize(dropped);
        dropped.NameLength = kDropped;
    }
    // Closes the gaps in place, names included, in the listing's order: entries and names
    // only ever move towards the front.
    size_t entryTo = 0, nameTo = 0;
    for (Entry e : entries_) {
        if (e.NameLength == kDropped) continue;
        std::copy_n(names_.begin() + e.NameStart, e.NameLength, names_.begin() + static_cast<ptrdiff_t>(nameTo));
        e.NameStart = static_cast<uint32_t>(nameTo);
        nameTo += e.NameLength;
        entries_[entryTo++] = e;
    }
    entries_.resize(entryTo);
    names_.resize(nameTo);
    files_ = fileLimit_;
}

}  // namespace Vantorel::Core
