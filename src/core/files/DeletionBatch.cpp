#include "core/files/DeletionBatch.h"

#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/base/Win32Names.h"
#include "core/base/WinError.h"
#include "core/files/UnlinkedFiles.h"
#include "core/files/UnlockerSystem.h"
#include "core/support/ExceptionText.h"

namespace Vantorel::Core {
namespace {

bool IsGone(DWORD error) { return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND; }

DeletionOutcome Ended(DeletionEnd end, std::wstring message = {}) {
    DeletionOutcome outcome;
    outcome.End = end;
    outcome.Message = std::move(message);
    return outcome;
}

DeletionOutcome FromForceDelete(DeleteResult result) {
    DeletionOutcome outcome;
    switch (result.Status) {
        case DeleteStatus::Deleted: outcome.End = DeletionEnd::Deleted; break;
        case DeleteStatus::NotFound: outcome.End = DeletionEnd::NotFound; break;
        case DeleteStatus::ScheduledReboot: outcome.End = DeletionEnd::AtRestart; break;
        case DeleteStatus::Refused: outcome.End = DeletionEnd::Refused; break;
        case DeleteStatus::Failed: outcome.End = DeletionEnd::Failed; break;
    }
    outcome.Message = result.Message.value_or(L"");
    outcome.Closed = std::move(result.Closed);
    outcome.Queued = result.QueuedCount;
    return outcome;
}

// Stayed on the Recycle Bin's route: why, also as the bin's reason, so that the caller may
// offer the permanent route.
DeletionOutcome NotRecycled(std::wstring reason) {
    DeletionOutcome outcome = Ended(DeletionEnd::Failed, reason);
    outcome.RecycleBinRefusal = std::move(reason);
    return outcome;
}

// What the entry `name` of an open folder is now, by its handle and by the folder's listing
// (Windows may open a link as its target: Wine does with a host's link).
struct Present {
    DWORD error = ERROR_SUCCESS;
    FoundAs found = FoundAs::Unknown;
};
Present What(UnlinkedFiles& walk, UnlockerSystem& files, HANDLE parent, std::wstring_view name) {
    UniqueFileHandle entry;
    DWORD attributes = 0;
    Present present;
    present.error = files.Open(parent, name, FILE_READ_ATTRIBUTES, entry);
    if (present.error == ERROR_SUCCESS) present.error = files.Attributes(entry.get(), attributes);
    entry.reset();
    if (present.error != ERROR_SUCCESS) return present;
    if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || walk.ListedAsLink(parent, name).value_or(false))
        present.found = FoundAs::Link;
    else present.found = (attributes & FILE_ATTRIBUTE_DIRECTORY) ? FoundAs::Folder : FoundAs::File;
    return present;
}

}  // namespace

DeletionBatch::DeletionBatch(Request request)
    : DeletionBatch(std::move(request), RealUnlockerSystem::Instance(), Native::ShellDelete::Real()) {}

DeletionBatch::DeletionBatch(Request request, UnlockerSystem& files, Native::ShellDelete shell)
    : request_(std::move(request)), files_(files), shell_(std::move(shell)) {}

std::optional<std::wstring> DeletionBatch::Refusal(std::wstring_view path) const {
    const auto normal = PathUtil::Normalize(path);
    if (!normal) return L"invalid path";
    if (request_.Kept)
        if (auto reason = request_.Kept(*normal)) return reason;
    return Unlocker::GuardRefusal(*normal, request_.Force);
}

DeletionOutcome DeletionBatch::Delete(std::wstring_view path) const { return Delete(path, request_.Route); }

DeletionOutcome DeletionBatch::Delete(std::wstring_view path, DeletionRoute route) const {
    try {
        if (auto refusal = Refusal(path)) return Ended(DeletionEnd::Refused, *refusal);
        const std::wstring normal = *PathUtil::Normalize(path);
        if (request_.Ready)
            if (auto reason = request_.Ready(normal)) return Ended(DeletionEnd::Failed, *reason);
        return route == DeletionRoute::RecycleBin ? Recycle(normal) : Force(normal);
    } catch (...) {
        return Ended(DeletionEnd::Failed, ExceptionMessage(std::current_exception()));
    }
}

DeletionOutcome DeletionBatch::DeleteRefused(std::wstring_view path, const std::wstring& recycleBinRefusal) const {
    DeletionOutcome outcome = Delete(path, DeletionRoute::Permanent);
    outcome.RecycleBinRefusal = recycleBinRefusal;
    return outcome;
}

DeletionOutcome DeletionBatch::Force(const std::wstring& normal) const {
    return FromForceDelete(Unlocker::Delete(normal, request_.Force, files_));
}

FoundAs DeletionBatch::Look(std::wstring_view path) const {
    try {
        const auto normal = PathUtil::Normalize(path);
        if (!normal) return FoundAs::Unknown;
        UnlinkedFiles walk(files_);
        UniqueFileHandle parent;
        std::wstring_view name;
        const DWORD error = walk.OpenParent(*normal, parent, name);
        if (IsGone(error)) return FoundAs::Nothing;
        if (error != ERROR_SUCCESS) return FoundAs::Unknown;
        const Present present = What(walk, files_, parent.get(), name);
        return present.error == ERROR_SUCCESS ? present.found : IsGone(present.error) ? FoundAs::Nothing : FoundAs::Unknown;
    } catch (...) {
        return FoundAs::Unknown;
    }
}

DeletionOutcome DeletionBatch::Recycle(const std::wstring& normal) const {
    UnlinkedFiles walk(files_);
    std::vector<UniqueFileHandle> kept;
    UniqueFileHandle parent;
    std::wstring_view name;
    std::wstring link;
    const DWORD error = walk.OpenParent(normal, parent, name, &link, &kept);
    if (error == UnlinkedFiles::LinkOnTheWay) return Ended(DeletionEnd::Refused, Unlocker::ThroughLink(link));
    if (IsGone(error)) return Ended(DeletionEnd::NotFound);
    // What the Recycle Bin's route cannot reach the permanent one may (it takes ownership).
    if (error != ERROR_SUCCESS) return NotRecycled(L"cannot reach " + normal + L": " + ErrorMessage(error));
    const Present present = What(walk, files_, parent.get(), name);
    if (IsGone(present.error)) return Ended(DeletionEnd::NotFound);
    if (present.error != ERROR_SUCCESS) return NotRecycled(L"cannot read " + normal + L": " + ErrorMessage(present.error));
    if (present.found == FoundAs::Link) {
        // A link holds nothing of its own to keep: it goes as a link, its target stays, and
        // it is never counted as recycled. The force delete walks to it afresh.
        kept.clear();
        parent.reset();
        return Force(normal);
    }
    // The shell takes a plain path: only one that Windows reads as exactly the names walked.
    if (auto differs = Win32Names::PlainPathDiffers(normal)) return NotRecycled(std::move(*differs));
    if (auto refused = Native::SendToRecycleBin(normal, shell_)) return NotRecycled(std::move(*refused));
    return Ended(DeletionEnd::Recycled);
}

void DeletionBatch::Finish(const std::vector<std::wstring>& paths, size_t index, const DeletionOutcome& outcome,
                           const Progress& progress) const {
    AppLog::Write(DeletionLogLine(request_.LogLabel, paths[index], outcome));
    if (progress.Done) progress.Done(index, outcome);
}

std::vector<DeletionOutcome> DeletionBatch::Run(const std::vector<std::wstring>& paths, std::stop_token stop,
                                                const Progress& progress) const {
    std::vector<DeletionOutcome> outcomes(paths.size());
    std::vector<size_t> notRecycled;
    for (size_t i = 0; i < paths.size(); ++i) {
        if (stop.stop_requested()) break;
        if (progress.Starting) progress.Starting(i);
        outcomes[i] = Delete(paths[i]);
        if (progress.AskPermanent && outcomes[i].RefusedByRecycleBin()) notRecycled.push_back(i);
        else Finish(paths, i, outcomes[i], progress);
    }
    if (notRecycled.empty()) return outcomes;
    std::vector<RecycleBinRefusal> refused;
    for (const size_t i : notRecycled) refused.push_back({paths[i], outcomes[i].RecycleBinRefusal});
    const bool permanently = !stop.stop_requested() && AgreedToPermanent(progress.AskPermanent, refused);
    for (const size_t i : notRecycled) {
        if (permanently) {
            if (progress.Starting) progress.Starting(i);
            outcomes[i] = DeleteRefused(paths[i], outcomes[i].RecycleBinRefusal);
        }
        Finish(paths, i, outcomes[i], progress);
    }
    return outcomes;
}

}  // namespace Vantorel::Core
