#pragma once
// A folder tree held in memory and listed like a disk: the scanner's tree builder runs over
// it natively (with sanitizers), and so do the chart layouts and the benchmarks. Paths use
// backslashes; a drive root is written "C:\".

#include "tools/disk/DiskLister.h"

#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <unordered_map>

namespace Vantorel::Fixture {

class MemoryDisk : public Core::DiskLister {
public:
    static constexpr uint32_t SymbolicLinkTag = 0xA000000C;
    static constexpr uint32_t MountPointTag = 0xA0000003;
    static constexpr uint32_t CloudTag = 0x9000001A;  // a placeholder: a reparse point that is no link

    // A folder (with its parents) that lists as empty until something is put in it.
    void Folder(std::wstring_view path, int64_t modified = 0) { Put(path, Core::DiskAttributes::Directory, 0, 0, modified); }
    void File(std::wstring_view path, int64_t size, int64_t modified = 0) { Put(path, 0, 0, size, modified); }
    // A reparse point: a link when its tag says so (or is 0, as Wine shows links).
    void Reparse(std::wstring_view path, bool folder, uint32_t tag, int64_t size = 0) {
        Put(path, (folder ? Core::DiskAttributes::Directory : 0) | Core::DiskAttributes::ReparsePoint, tag, size, 0);
    }
    // The folder (made when missing) cannot be listed; or its listing breaks off after what it holds.
    void Fail(std::wstring_view path) { Mark(path, Core::DiskListStatus::Failed); }
    void BreakOff(std::wstring_view path) { Mark(path, Core::DiskListStatus::Partial); }

    // Called with each folder path before it is listed (to stop a scan, or to throw).
    std::function<void(std::wstring_view)> OnList;

    Core::DiskListStatus List(std::wstring_view folder, Core::DiskListing& out) override {
        out.Clear();
        if (OnList) OnList(folder);
        const auto found = folders_.find(folder);
        if (found == folders_.end() || found->second.Status == Core::DiskListStatus::Failed)
            return Core::DiskListStatus::Failed;
        const size_t limit = out.FileLimit();
        out = found->second.Entries;  // copied whole: the lister must not dominate what it measures
        out.KeepLargestFiles(limit);
        return found->second.Status;
    }

    [[nodiscard]] static std::wstring ParentOf(std::wstring_view path) {
        const size_t cut = path.rfind(L'\\');
        if (cut == std::wstring_view::npos) throw std::invalid_argument("a path without a parent");
        // The parent of "C:\x" is the drive root "C:\", written with its backslash.
        return std::wstring(path.substr(0, cut > 0 && path[cut - 1] == L':' ? cut + 1 : cut));
    }

private:
    struct Listing {
        Core::DiskListing Entries;
        Core::DiskListStatus Status = Core::DiskListStatus::Complete;
    };
    struct Hash {
        using is_transparent = void;
        size_t operator()(std::wstring_view s) const noexcept { return std::hash<std::wstring_view>()(s); }
    };

    void Mark(std::wstring_view path, Core::DiskListStatus status) {
        if (!folders_.contains(path)) Folder(path);
        folders_.find(path)->second.Status = status;
    }

    void Put(std::wstring_view path, uint32_t attributes, uint32_t tag, int64_t size, int64_t modified) {
        const std::wstring parent = ParentOf(path);
        if (!folders_.contains(parent) && parent.size() > 3) Folder(parent);
        const size_t cut = path.rfind(L'\\');
        folders_[parent].Entries.Add(path.substr(cut + 1), attributes, tag, size, modified);
        const bool link = Core::DiskAttributes::IsLink(attributes, tag);
        if ((attributes & Core::DiskAttributes::Directory) && !link) folders_.try_emplace(std::wstring(path));
    }

    std::unordered_map<std::wstring, Listing, Hash, std::equal_to<>> folders_;
};

}  // namespace Vantorel::Fixture
