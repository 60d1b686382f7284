#pragma once
// What a scan needs from the file system: the entries of one folder at a time. The scanner
// lists through FindFirstFileExW; tests and benchmarks list a tree held in memory.

#include "tools/disk/DiskListing.h"

#include <string_view>

namespace Vantorel::Core {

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
