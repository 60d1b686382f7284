#pragma once
// The rules of a deletion the user chose, with no window in them, shared by every page that
// deletes what the user picked (Disk usage, Stubborn files, Backups & log): which items the
// guard let through, how each one ended in words, the counts and sizes for the summary, the
// lines of the failure dialog and whether a restart is needed. Texts are translated here.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "core/files/DeletionOutcome.h"

namespace Vantorel::Ui::DeletionModel {

// The failure dialog shows this many lines, then "…".
inline constexpr size_t ListedFailures = 10;

// The items the guard let through and those it kept, each by its index, in list order.
struct Screened {
    std::vector<size_t> allowed;
    std::vector<std::pair<size_t, std::wstring>> refused;  // the guard's reason (English)
    // What the pass found at each item, by index (Unknown for one the guard kept).
    std::vector<Core::FoundAs> found;
};
// `refusals`: the guard's answer for each item (nothing: it may go).
[[nodiscard]] Screened Screen(const std::vector<std::optional<std::wstring>>& refusals);

// Why an item did not go, as shown: the Recycle Bin's reason after a translated lead, or the
// engine's text (translated where it is one of the program's own).
[[nodiscard]] std::wstring Reason(const Core::DeletionOutcome& outcome);
// One failure line: the path, then the reason when there is one.
[[nodiscard]] std::wstring FailureLine(const std::wstring& path, const std::wstring& reason);

// What a run came to. Items that were gone already or stopped before their turn are neither
// removed nor failed.
struct Tally {
    int64_t recycled = 0;   // in the Recycle Bin
    int64_t deleted = 0;    // gone for good (links removed as links, on the Recycle Bin's route)
    int64_t permanent = 0;  // gone for good after the Recycle Bin did not take them and the user agreed
    int64_t freed = 0;      // the sizes of the items removed
    std::vector<std::wstring> failures;  // FailureLine of each item that stayed (failed, refused)
    bool queued = false;    // something waits for the next restart
    [[nodiscard]] int64_t Removed() const noexcept { return recycled + deleted + permanent; }
};
// `sizes` are the items' sizes as the page knows them (may be empty: nothing freed counted).
[[nodiscard]] Tally Count(const std::vector<std::wstring>& paths, const std::vector<int64_t>& sizes,
                          const std::vector<Core::DeletionOutcome>& outcomes);

// The status line after a run: what went to the Recycle Bin or was deleted, and the space
// freed. A link removed on the Recycle Bin's route is said as such, never as recycled, and so
// is what was deleted for good after the Recycle Bin did not take it.
[[nodiscard]] std::wstring Summary(Core::DeletionRoute route, const Tally& tally);
// The failure dialog's message: the first lines, "…" for more, and the route's advice.
[[nodiscard]] std::wstring FailureMessage(Core::DeletionRoute route, const std::vector<std::wstring>& failures);

// The restart question after a run that queued something.
struct Question {
    std::wstring title, message, ok;
};
[[nodiscard]] Question RestartQuestion();
// The one question of a run whose items the Recycle Bin did not all take: how many, each with
// why, and that a yes deletes them for good (danger style).
[[nodiscard]] Question PermanentQuestion(const std::vector<Core::RecycleBinRefusal>& refused);

}  // namespace Vantorel::Ui::DeletionModel
