// The platform-free part of the disk scanner: the root's name, the pool size, the counters
// and the folder scan over any lister.
#include "tools/disk/DiskScanner.h"

#include "tools/disk/DiskTreeBuilder.h"

#include <algorithm>
#include <thread>

namespace Vantorel::Core {

unsigned DiskScanner::DefaultParallelism() noexcept {
    return std::max(2u, std::thread::hardware_concurrency());
}

std::wstring DiskScanner::RootName(std::wstring_view path) {
    // "C:\" keeps its backslash, and so does "C:\\" once shortened to it: "C:" alone would
    // name the drive's current folder, not its root.
    while (path.size() > 3 && path.back() == L'\\') path.remove_suffix(1);
    return std::wstring(path);
}

DiskTree DiskScanner::ScanFolder(std::wstring_view path, int64_t modified, DiskLister& lister,
                                 std::stop_token token) {
    DiskTreeBuilder builder(*this, lister, std::move(token));
    return builder.Build(RootName(path), modified, Parallelism);
}

std::wstring DiskScanner::CurrentPath() const {
    const auto current = currentPath_.load(std::memory_order_acquire);
    return current ? *current : std::wstring();
}

}  // namespace Vantorel::Core
