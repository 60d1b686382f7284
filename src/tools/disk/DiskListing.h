#pragma once
// The entries of one folder as a lister hands them to the scan.

#include <cstddef>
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

    [[nodiscard]] static bool IsFolder(const Entry& e) noexcept {
        return (e.Attributes & DiskAttributes::Directory) != 0;
    }
    [[nodiscard]] static bool IsLink(const Entry& e) noexcept {
        return DiskAttributes::IsLink(e.Attributes, e.ReparseTag);
    }
    // What a file adds to its folder's size: a link's own size is not the data it points to.
    [[nodiscard]] static int64_t FileSize(const Entry& e) noexcept { return IsLink(e) ? 0 : e.Size; }
    // The order in which files are kept when a folder holds too many: larger first, then by
    // name ignoring case (names in one folder differ that way, so the order is total).
    [[nodiscard]] bool Larger(const Entry& a, const Entry& b) const noexcept;

    // From now on the listing needs to hold only the `files` largest files (by Larger): a
    // folder of millions of files then costs a few thousand entries, not millions. The
    // others are only counted (DroppedFiles, DroppedBytes). Applies at once to what is held.
    void KeepLargestFiles(size_t files);
    [[nodiscard]] size_t FileLimit() const noexcept { return fileLimit_; }

    void Clear() noexcept;
    void Add(std::wstring_view name, uint32_t attributes, uint32_t reparseTag, int64_t size, int64_t modified);

    [[nodiscard]] const std::vector<Entry>& Entries() const noexcept { return entries_; }
    [[nodiscard]] std::wstring_view Name(const Entry& e) const noexcept {
        return {names_.data() + e.NameStart, e.NameLength};
    }
    // Every name, one after another, each at its entry's NameStart.
    [[nodiscard]] std::wstring_view Names() const noexcept { return {names_.data(), names_.size()}; }
    // The files listed but no longer held, and their FileSize total.
    [[nodiscard]] size_t DroppedFiles() const noexcept { return droppedFiles_; }
    [[nodiscard]] int64_t DroppedBytes() const noexcept { return droppedBytes_; }

private:
    // Once this many times the limit are held, the smaller files go: each drop keeps the
    // limit and is paid for by the many Adds before the next, so listing stays linear.
    static constexpr size_t kDropFactor = 4;
    void DropSmallerFiles();

    std::vector<Entry> entries_;
    std::vector<wchar_t> names_;
    size_t files_ = 0;  // files among entries_
    size_t fileLimit_ = SIZE_MAX;
    size_t droppedFiles_ = 0;
    int64_t droppedBytes_ = 0;
    std::vector<uint32_t> order_;  // sorting space, kept from drop to drop
};

}  // namespace Vantorel::Core
