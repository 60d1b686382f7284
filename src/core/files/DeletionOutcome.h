#pragma once
// How one item of a deletion the user chose ended, in the words the activity log and the pages
// use. No Windows here.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

// The way the user chose: to the Recycle Bin, or for good through the force delete.
enum class DeletionRoute { RecycleBin, Permanent };

enum class DeletionEnd {
    Recycled,   // in the Recycle Bin
    Deleted,    // gone for good: on the permanent route, or a link removed as a link (never its target)
    NotFound,   // nothing was there any more
    AtRestart,  // left for deletion at the next restart
    Refused,    // the safety guard, or a link on the way, kept it from being touched
    Failed,     // tried, and it stayed (or partly stayed): the message says why
    NotTried,   // the batch was stopped before it
};

struct DeletionOutcome {
    DeletionEnd End = DeletionEnd::NotTried;
    std::wstring Message;               // the reason or the first error (English); empty when none
    // Why the Recycle Bin did not take it (or, where the force delete went on, could not be
    // asked); empty when it did, or the item went another way.
    std::wstring RecycleBinRefusal;
    std::vector<std::wstring> Closed;   // processes the force delete closed
    int32_t Queued = 0;                 // entries queued for the next restart
    [[nodiscard]] bool Removed() const noexcept { return End == DeletionEnd::Recycled || End == DeletionEnd::Deleted; }
};

// The name the activity log gives an end: "Recycled", "Deleted", "NotFound", "ScheduledReboot"
// (as the force delete names it), "Refused", "Failed", "NotTried".
[[nodiscard]] const wchar_t* ToString(DeletionEnd end) noexcept;
// One activity-log line: "<label> <path>: <end>", then ": <message>" when there is one.
[[nodiscard]] std::wstring DeletionLogLine(std::wstring_view label, std::wstring_view path,
                                           const DeletionOutcome& outcome);

}  // namespace Vantorel::Core
