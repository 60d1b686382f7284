// The part of the disk scanner that asks Windows: the listing of a folder and the look at the
// scanned path.
#include "tools/disk/DiskScanner.h"

#include "core/base/Handles.h"
#include "core/files/Unlocker.h"
#include "tools/disk/FileTimes.h"

#include <windows.h>

#include <string>

namespace Vantorel::Core {
namespace {

// The disk lister over Windows' own listing: FindFirstFileExW with the basic information
// level (no short names) and the large-fetch flag (bigger kernel buffers), on extended-length
// paths (past 260 characters, names with trailing dots or blanks kept as they are).
// Safe to share between threads: it keeps no state.
class FindLister final : public DiskLister {
public:
    [[nodiscard]] DiskListStatus List(std::wstring_view folder, DiskListing& out) override {
        out.Clear();
        while (!folder.empty() && folder.back() == L'\\') folder.remove_suffix(1);
        const std::wstring pattern = Unlocker::Long(folder) + L"\\*";
        WIN32_FIND_DATAW data;
        UniqueFindHandle find(::FindFirstFileExW(pattern.c_str(), FindExInfoBasic, &data, FindExSearchNameMatch, nullptr,
                                                 FIND_FIRST_EX_LARGE_FETCH));
        if (!find) {
            const DWORD error = ::GetLastError();
            return error == ERROR_FILE_NOT_FOUND || error == ERROR_NO_MORE_FILES ? DiskListStatus::Complete
                                                                                  : DiskListStatus::Failed;
        }
        do {
            const std::wstring_view name(data.cFileName);
            if (name == L"." || name == L"..") continue;
            const uint32_t tag = (data.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) ? data.dwReserved0 : 0;
            out.Add(name, data.dwFileAttributes, tag, FileTimes::Join(data.nFileSizeHigh, data.nFileSizeLow),
                    FileTimes::Ticks(data.ftLastWriteTime));
        } while (::FindNextFileW(find.get(), &data));
        // Anything but the normal end means the folder failed under the listing.
        return ::GetLastError() == ERROR_NO_MORE_FILES ? DiskListStatus::Complete : DiskListStatus::Partial;
    }
};

}  // namespace

DiskTree DiskScanner::Scan(std::wstring_view path, std::stop_token token) {
    const std::wstring name = RootName(path);
    WIN32_FILE_ATTRIBUTE_DATA data;
    FindLister lister;
    // A path that is neither file nor folder is scanned as a folder: its listing fails and
    // marks it unreadable.
    if (!::GetFileAttributesExW(Unlocker::Long(name).c_str(), GetFileExInfoStandard, &data))
        return ScanFolder(name, 0, lister, std::move(token));
    if (!(data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return DiskTree::OfFile(name, FileTimes::Join(data.nFileSizeHigh, data.nFileSizeLow),
                                FileTimes::Ticks(data.ftLastWriteTime));
    return ScanFolder(name, FileTimes::Ticks(data.ftLastWriteTime), lister, std::move(token));
}

}  // namespace Vantorel::Core
