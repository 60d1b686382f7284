#pragma once
// The disk lister over Windows' own listing: FindFirstFileExW with the basic information
// level (no short names) and the large-fetch flag (bigger kernel buffers), on extended-length
// paths (past 260 characters, names with trailing dots or blanks kept as they are).

#include "tools/disk/DiskLister.h"

namespace Vantorel::Core {

class FindLister final : public DiskLister {
public:
    // Safe to share between threads: it keeps no state.
    [[nodiscard]] DiskListStatus List(std::wstring_view folder, DiskListing& out) override;
};

}  // namespace Vantorel::Core
