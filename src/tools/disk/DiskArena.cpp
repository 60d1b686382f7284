#include "tools/disk/DiskArena.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace Vantorel::Core {

const wchar_t* DiskArena::Cursor::Copy(std::wstring_view text) {
    wchar_t* copy = Allocate<wchar_t>(text.size());
    if (!text.empty()) std::memcpy(copy, text.data(), text.size() * sizeof(wchar_t));
    return copy;
}

void* DiskArena::Cursor::Raw(size_t bytes, size_t alignment) {
    auto aligned = [alignment](char* p) {
        const auto address = reinterpret_cast<uintptr_t>(p);
        return reinterpret_cast<char*>((address + alignment - 1) & ~(uintptr_t{alignment} - 1));
    };
    if (next_) {
        char* start = aligned(next_);
        if (start <= end_ && static_cast<size_t>(end_ - start) >= bytes) {
            next_ = start + bytes;
            return start;
        }
    }
    // A request larger than a block gets a block of its own size; the current block stays
    // the cursor's, since most of it may still be free.
    const size_t size = std::max(nextBlock_, bytes + alignment);
    char* block = reinterpret_cast<char*>(arena_->NewBlock(size));
    if (size > nextBlock_) return aligned(block);
    nextBlock_ = std::min(nextBlock_ * 2, kLargestBlock);
    char* start = aligned(block);
    next_ = start + bytes;
    end_ = block + size;
    return start;
}

std::byte* DiskArena::NewBlock(size_t size) {
    auto bytes = std::make_unique_for_overwrite<std::byte[]>(size);
    std::byte* raw = bytes.get();
    const std::lock_guard guard(lock_);
    blocks_.push_back({std::move(bytes), size});
    return raw;
}

void DiskArena::Adopt(DiskArena&& other) {
    if (&other == this) return;
    std::vector<Block> taken;
    {
        const std::lock_guard guard(other.lock_);
        taken.swap(other.blocks_);
    }
    const std::lock_guard guard(lock_);
    blocks_.reserve(blocks_.size() + taken.size());
    for (auto& block : taken) blocks_.push_back(std::move(block));
}

size_t DiskArena::ReservedBytes() const {
    const std::lock_guard guard(lock_);
    size_t total = 0;
    for (const auto& block : blocks_) total += block.Size;
    return total;
}

}  // namespace Vantorel::Core
