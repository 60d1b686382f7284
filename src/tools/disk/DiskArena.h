#pragma once
// Storage for the nodes, names and child arrays of one scanned tree. A scan makes hundreds of
// thousands of small objects that all die together: carving them out of large blocks costs a
// pointer bump each, keeps them close in memory, and frees the whole tree with a few calls.

#include <cstddef>
#include <memory>
#include <mutex>
#include <string_view>
#include <type_traits>
#include <vector>

namespace Vantorel::Core {

class DiskArena {
public:
    DiskArena() = default;
    DiskArena(const DiskArena&) = delete;
    DiskArena& operator=(const DiskArena&) = delete;

    // One worker's allocation point. Only its own thread uses it; taking a fresh block from
    // the arena is the one step that locks.
    class Cursor {
    public:
        explicit Cursor(DiskArena& arena) noexcept : arena_(&arena) {}
        Cursor(const Cursor&) = delete;
        Cursor& operator=(const Cursor&) = delete;

        // Uninitialised memory for `count` objects of T, which must be trivially destructible:
        // nothing in the arena is ever destroyed one by one.
        template <class T>
        [[nodiscard]] T* Allocate(size_t count) {
            static_assert(std::is_trivially_destructible_v<T>);
            return static_cast<T*>(Raw(sizeof(T) * count, alignof(T)));
        }
        // A copy of the text, without a terminator.
        [[nodiscard]] const wchar_t* Copy(std::wstring_view text);

    private:
        void* Raw(size_t bytes, size_t alignment);

        DiskArena* arena_;
        char* next_ = nullptr;
        char* end_ = nullptr;
        size_t nextBlock_ = kFirstBlock;
    };

    // Takes over every block of `other`, which is left empty: the nodes of a rescan join the
    // tree they are patched into and live as long as it does.
    void Adopt(DiskArena&& other);
    // Bytes held in blocks, used or not.
    [[nodiscard]] size_t ReservedBytes() const;

private:
    friend class Cursor;
    // Blocks grow from 64 KB to 1 MB per cursor: a small scan stays small, a big one needs few
    // blocks, and a 1 MB block is large enough for the Windows heap to give it back to the
    // system when it is freed.
    static constexpr size_t kFirstBlock = size_t{64} << 10;
    static constexpr size_t kLargestBlock = size_t{1} << 20;

    struct Block {
        std::unique_ptr<std::byte[]> Bytes;
        size_t Size = 0;
    };
    [[nodiscard]] std::byte* NewBlock(size_t size);

    mutable std::mutex lock_;
    std::vector<Block> blocks_;
};

}  // namespace Vantorel::Core
