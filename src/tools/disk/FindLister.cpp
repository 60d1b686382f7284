#include "tools/disk/FindLister.h"

#include "core/base/Handles.h"
#include "core/files/Unlocker.h"
#include "tools/disk/FileTimes.h"

#include <string>

namespace Vantorel::Core {

DiskListStatus FindLister::List(std::wstring_view folder, DiskListing& out) {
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

}  // namespace Vantorel::Core
