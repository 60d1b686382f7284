#pragma once
// The one way an item the user chose is deleted, whichever page chose it: to the Recycle Bin
// or for good through the force delete. Each item is checked at the moment it is deleted, on
// the worker that deletes it, never only before a confirmation that may stay open for minutes:
// the safety guard, then every folder above it reached one name at a time from the drive root,
// by its handle and by its own folder's listing, never through a link. What the item is (a
// link, a folder, a file) is read from the disk then, not taken from an earlier scan: a link is
// removed as a link on either route and never counted as recycled. For the Recycle Bin, which
// takes a plain path, the folders above stay open without delete sharing until the shell is
// done, and the shell gets only a path whose plain reading is exactly the names that were
// walked (Win32Names.h): any other item stays, refused by the Recycle Bin's route with the
// reason. What the Recycle Bin did not take is deleted for good only after the caller's
// question (once per run) was answered yes. A stop ends the batch between two items. Every item
// tried gets one activity-log line.

#include "core/base/Native.h"
#include "core/files/DeletionOutcome.h"
#include "core/files/Unlocker.h"

#include <cstddef>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class UnlockerSystem;

class DeletionBatch {
public:
    struct Request {
        Request(DeletionRoute route, DeleteOptions force, std::wstring logLabel)
            : Route(route), Force(force), LogLabel(std::move(logLabel)) {}
        DeletionRoute Route;
        // The safety guard's switches and the force delete's rungs (for the permanent route,
        // and for a link met on the Recycle Bin's).
        DeleteOptions Force;
        // What the activity-log lines start with ("Stubborn delete", "Disk usage recycle").
        std::wstring LogLabel;
        // The caller's own rule for what it may delete, asked with the guard (normal form in,
        // a reason out keeps the item: Refused).
        std::function<std::optional<std::wstring>(const std::wstring& normal)> Kept;
        // Asked just before the item is deleted, after every check: a reason leaves it in
        // place untouched (Failed), as for a backup whose files another program holds open.
        std::function<std::optional<std::wstring>(const std::wstring& normal)> Ready;
    };
    // What an item's deletion went through, for the caller that shows it as it happens, and the
    // question for what the Recycle Bin did not take (none: those items stay).
    struct Progress {
        std::function<void(size_t index)> Starting;
        std::function<void(size_t index, const DeletionOutcome& outcome)> Done;
        PermanentQuestion AskPermanent;
    };

    explicit DeletionBatch(Request request);
    // The file system and the shell it works through: tests give stand-ins where Wine cannot
    // produce a case (a Recycle Bin, a junction swapped in at a given moment).
    DeletionBatch(Request request, UnlockerSystem& files, Native::ShellDelete shell);

    // Why the guard keeps the path now; nothing when it may go. For the pass that marks what
    // a confirmation will not count; the deletion asks again.
    [[nodiscard]] std::optional<std::wstring> Refusal(std::wstring_view path) const;
    // One item, checked at this moment, on the request's route or the one given. Never throws.
    [[nodiscard]] DeletionOutcome Delete(std::wstring_view path) const;
    [[nodiscard]] DeletionOutcome Delete(std::wstring_view path, DeletionRoute route) const;
    // An item the Recycle Bin did not take, for good now that the user agreed; the outcome
    // keeps the bin's reason.
    [[nodiscard]] DeletionOutcome DeleteRefused(std::wstring_view path, const std::wstring& recycleBinRefusal) const;
    // What is at the path now, reached as the deletion reaches it; Unknown when the guard's
    // walk cannot tell (a link on the way, a folder that cannot be read). Never throws.
    [[nodiscard]] FoundAs Look(std::wstring_view path) const;
    // The items in order, each with its log line; after a stop the rest stay NotTried. The
    // items the Recycle Bin did not take wait for the end of the run, then for the one question
    // (not asked after a stop): their outcomes and log lines come after the answer.
    [[nodiscard]] std::vector<DeletionOutcome> Run(const std::vector<std::wstring>& paths, std::stop_token stop,
                                                   const Progress& progress = {}) const;

    [[nodiscard]] const Request& Settings() const noexcept { return request_; }

private:
    [[nodiscard]] DeletionOutcome Recycle(const std::wstring& normal) const;
    [[nodiscard]] DeletionOutcome Force(const std::wstring& normal) const;
    void Finish(const std::vector<std::wstring>& paths, size_t index, const DeletionOutcome& outcome,
                const Progress& progress) const;

    Request request_;
    UnlockerSystem& files_;
    Native::ShellDelete shell_;
};

}  // namespace Vantorel::Core
