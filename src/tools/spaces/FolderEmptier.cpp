#include "tools/spaces/FolderEmptier.h"

#include <string>
#include <vector>

namespace Vantorel::Core {
namespace {

using Entry = DiskListing::Entry;

bool IsEnterable(const Entry& e) {
    // Any reparse point stays closed, not only links: a cloud placeholder folder entered
    // would be downloaded before it could be deleted.
    return (e.Attributes & DiskAttributes::Directory) && !(e.Attributes & DiskAttributes::ReparsePoint);
}

std::wstring Join(std::wstring_view folder, std::wstring_view name) {
    std::wstring path(folder);
    if (path.empty() || path.back() != L'\\') path.push_back(L'\\');
    path.append(name);
    return path;
}

// A file, or a folder entry that is not entered (a link, or another reparse point).
bool RemoveLeaf(const std::wstring& path, const Entry& e, EntryRemover& remover) {
    return (e.Attributes & DiskAttributes::Directory) ? remover.RemoveFolder(path, e.Attributes)
                                                      : remover.RemoveFile(path, e.Attributes);
}

}  // namespace

FolderEmptier::Outcome FolderEmptier::Empty(std::wstring_view folder, DiskLister& lister, EntryRemover& remover,
                                            std::stop_token stop) {
    DiskListing listing;
    const DiskListStatus status = lister.List(folder, listing);
    if (status == DiskListStatus::Failed) return {};
    // A listing that broke off left entries unseen: they stay, and count once.
    Outcome outcome{true, status == DiskListStatus::Partial ? 1 : 0};
    for (const Entry& e : listing.Entries()) {
        if (stop.stop_requested()) {
            outcome.Stopped = true;
            break;
        }
        const std::wstring path = Join(folder, listing.Name(e));
        const bool gone = IsEnterable(e) ? RemoveTree(path, e.Attributes, lister, remover) : RemoveLeaf(path, e, remover);
        if (!gone) ++outcome.InUse;
    }
    return outcome;
}

bool FolderEmptier::RemoveTree(std::wstring_view folder, uint32_t attributes, DiskLister& lister,
                               EntryRemover& remover) {
    struct Pending {
        std::wstring Path;
        uint32_t Attributes;
        bool Opened;
    };
    std::vector<Pending> stack{{std::wstring(folder), attributes, false}};
    std::vector<Pending> found;
    DiskListing listing;
    bool whole = true;
    while (!stack.empty()) {
        if (stack.back().Opened) {
            // Everything inside has had its turn: the folder itself goes now, if it can.
            const Pending done = std::move(stack.back());
            stack.pop_back();
            if (!remover.RemoveFolder(done.Path, done.Attributes)) whole = false;
            continue;
        }
        stack.back().Opened = true;
        const std::wstring path = stack.back().Path;
        if (lister.List(path, listing) != DiskListStatus::Complete) whole = false;
        found.clear();
        for (const Entry& e : listing.Entries()) {
            std::wstring child = Join(path, listing.Name(e));
            if (IsEnterable(e)) found.push_back({std::move(child), e.Attributes, false});
            else if (!RemoveLeaf(child, e, remover)) whole = false;
        }
        for (auto& sub : found) stack.push_back(std::move(sub));
    }
    return whole;
}

}  // namespace Vantorel::Core
