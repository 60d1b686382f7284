// The part of the disk scanner that asks Windows: the look at the scanned path.
#include "tools/disk/DiskScanner.h"

#include "core/files/Unlocker.h"
#include "tools/disk/FileTimes.h"
#include "tools/disk/FindLister.h"

#include <windows.h>

namespace Vantorel::Core {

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
