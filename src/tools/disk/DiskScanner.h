#pragma once
// One scan of a folder tree (or a look at one file) into a DiskTree, with live counters that
// the Disk usage page reads from a timer while the scan runs on a worker.

#include "tools/disk/DiskLister.h"
#include "tools/disk/DiskTree.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <stop_token>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class DiskScanner {
public:
    // A folder keeps its largest files as nodes; the rest are summed into one aggregate node.
    static constexpr size_t MaxFileNodes = 1500;
    // The top levels hold the big independent branches: folders at depth 0 and 1 hand their
    // sub-folders to the pool, deeper ones are walked by the worker that reached them.
    static constexpr int ParallelDepth = 2;

    DiskScanner() = default;
    DiskScanner(const DiskScanner&) = delete;
    DiskScanner& operator=(const DiskScanner&) = delete;

    // How many folders are listed at once: max(2, processors) by default; 1 scans on the
    // calling thread alone. Set before the scan.
    unsigned Parallelism = DefaultParallelism();
    [[nodiscard]] static unsigned DefaultParallelism() noexcept;

    // Scans a folder, or looks at a file, with the large-fetch listing on extended-length
    // paths. Blocking; called on a worker. Throws Cancelled when the token stops it (no tree
    // is kept then) and passes any other failure on.
    [[nodiscard]] DiskTree Scan(std::wstring_view path, std::stop_token token);
    // The folder scan itself over any lister; `modified` is the root's time.
    [[nodiscard]] DiskTree ScanFolder(std::wstring_view path, int64_t modified, DiskLister& lister,
                                      std::stop_token token);
    // The root's name: the path without trailing backslashes, except that a drive root keeps one.
    [[nodiscard]] static std::wstring RootName(std::wstring_view path);

    // Live counters, only growing; safe to read from any thread while the scan runs.
    [[nodiscard]] int64_t FilesScanned() const noexcept { return files_.Value.load(std::memory_order_relaxed); }
    [[nodiscard]] int64_t FoldersScanned() const noexcept { return folders_.Value.load(std::memory_order_relaxed); }
    [[nodiscard]] int64_t BytesScanned() const noexcept { return bytes_.Value.load(std::memory_order_relaxed); }
    [[nodiscard]] int64_t UnreadableFolders() const noexcept { return unreadable_.Value.load(std::memory_order_relaxed); }
    // The folder listed most recently by any worker; empty before the first.
    [[nodiscard]] std::wstring CurrentPath() const;

private:
    friend class DiskTreeBuilder;

    // Each counter on a cache line of its own: the workers add to them once per folder, and
    // counters sharing a line would make every add invalidate the others' caches.
    struct alignas(64) Counter {
        std::atomic<int64_t> Value{0};
    };
    Counter files_, folders_, bytes_, unreadable_;
    // Workers publish a finished text and never change it afterwards: a reader holding the
    // old one is never disturbed.
    alignas(64) std::atomic<std::shared_ptr<const std::wstring>> currentPath_;
};

}  // namespace Vantorel::Core
