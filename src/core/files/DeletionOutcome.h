#pragma once
// How one item of a deletion the user chose ended, in the words the activity log and the pages
// use. No Windows here.

#include <cstdint>
#include <functional>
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
    // It stayed because the Recycle Bin did not take it (it may still go for good if the user agrees).
    [[nodiscard]] bool RefusedByRecycleBin() const noexcept {
        return End == DeletionEnd::Failed && !RecycleBinRefusal.empty();
    }
};

// An item the Recycle Bin did not take on a run that chose it: where, and why (English).
struct RecycleBinRefusal {
    std::wstring Path;
    std::wstring Reason;
};
// Asked at most once per run, on the thread that deletes, after every other item: true deletes
// the items the Recycle Bin did not take for good; false leaves them where they are. The user
// chose a way back: nothing is deleted for good without this yes.
using PermanentQuestion = std::function<bool(const std::vector<RecycleBinRefusal>& refused)>;
// The answer: no one to ask, or a question that fails, is a no.
[[nodiscard]] bool AgreedToPermanent(const PermanentQuestion& ask, const std::vector<RecycleBinRefusal>& refused) noexcept;

// What is at an item's place now, as a deletion would find it.
enum class FoundAs { Nothing, File, Folder, Link, Unknown };

// The name the activity log gives an end: "Recycled", "Deleted", "NotFound", "ScheduledReboot"
// (as the force delete names it), "Refused", "Failed", "NotTried".
[[nodiscard]] const wchar_t* ToString(DeletionEnd end) noexcept;
// One activity-log line: "<label> <path>: <end>", then ": <message>" when there is one; an item
// deleted for good after the Recycle Bin did not take it says so, with the bin's reason.
[[nodiscard]] std::wstring DeletionLogLine(std::wstring_view label, std::wstring_view path,
                                           const DeletionOutcome& outcome);

}  // namespace Vantorel::Core
