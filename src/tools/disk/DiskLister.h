#pragma once
// What a scan needs from the file system: the entries of one folder at a time. The scanner
// lists through FindFirstFileExW; tests and benchmarks list a tree held in memory.

#include <cstdint>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// The attribute and reparse-tag bits a scan looks at, as Windows defines them.
namespace DiskAttributes {
inline constexpr uint32_t Directory = 0x10;
inline constexpr uint32_t ReparsePoint = 0x400;
inline constexpr uint32_t NameSurrogateTag = 0x20000000;

// A symbolic link or a junction, which a scan lists but never enters. Wine reports a link
// with the tag 0, which no real reparse point carries: counted as a link too, or a scan
// would enter it and count its target twice (or loop through it forever).
[[nodiscard]] constexpr bool IsLink(uint32_t attributes, uint32_t reparseTag) noexcept {
    return (attributes & ReparsePoint) != 0 && ((reparseTag & NameSurrogateTag) != 0 || reparseTag == 0);
}
}  // namespace DiskAttributes

// The entries of one folder, "." and ".." left out. One listing is reused from folder to
// folder by one worker, so its buffers are allocated once per scan, not once per folder.
class DiskListing {
public:
    struct Entry {
        int64_t Size;      // bytes; meaningless for folders
        int64_t Modified;  // UTC FILETIME
        uint32_t Attributes;
        uint32_t ReparseTag;  // meaningful only with DiskAttributes::ReparsePoint
        uint32_t NameStart;
        uint32_t NameLength;
    };

    void Clear() noexcept {
        entries_.clear();
        names_.clear();
    }
    void Add(std::wstring_view name, uint32_t attributes, uint32_t reparseTag, int64_t size, int64_t modified) {
        entries_.push_back({size, modified, attributes, reparseTag, static_cast<uint32_t>(names_.size()),
                            static_cast<uint32_t>(name.size())});
        names_.insert(names_.end(), name.begin(), name.end());
    }
    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return entries_; }
    [[nodiscard]] std::wstring_view Name(const Entry& e) const noexcept { return {names_.data() + e.NameStart, e.NameLength}; }
    // Every name, one after another, each at its entry's NameStart.
    [[nodiscard]] std::wstring_view Names() const noexcept { return {names_.data(), names_.size()}; }

private:
    std::vector<Entry> entries_;
    std::vector<wchar_t> names_;
};

enum class DiskListStatus {
    Complete,  // every entry listed (an empty or vanished folder too)
    Partial,   // the listing broke off: what was listed is kept, the folder counts as incomplete
    Failed,    // nothing could be listed (access denied, path not found, ...)
};

class DiskLister {
public:
    virtual ~DiskLister() = default;
    // Lists the folder's entries into `out`, which it clears first.
    [[nodiscard]] virtual DiskListStatus List(std::wstring_view folder, DiskListing& out) = 0;
};

}  // namespace Vantorel::Core
