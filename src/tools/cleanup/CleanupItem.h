#pragma once
// The records of the quick cleanup: its targets with what they hold and how their last
// cleaning went, and the report of one cleaning.

#include "core/support/SharedValue.h"

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

struct CleanupItem {
    std::wstring Id;
    std::wstring Title;        // English key of the text table
    std::wstring Description;  // English key of the text table
    // The outcome of the last cleaning: "OK", the size freed, or an error; none before one.
    std::optional<std::wstring> Status;
    // Written by a size scan on a worker while the page may show the sums so far.
    SharedValue<int64_t> SizeBytes;
    SharedValue<int32_t> FileCount;
    bool IsDefault = false;
    bool Selected = false;
    bool Slow = false;                // a long-running optional target
    SharedValue<bool> SizeKnown;      // measured by the last scan (never for the component store)
};

struct CleanupRunReport {
    // "Title: error" per target that failed, "Title: N in use" per target with entries left.
    std::vector<std::wstring> Notes;
    int64_t FreedBytes = 0;
    int32_t ItemsRun = 0;
    int32_t InUseSkipped = 0;
};

}  // namespace Vantorel::Core
