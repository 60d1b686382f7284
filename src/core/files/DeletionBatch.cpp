#include "core/files/DeletionBatch.h"

#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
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

DeletionOutcome DeletionBatch::Delete(std::wstring_view path) const {
    try {
        if (auto refusal = Refusal(path)) return Ended(DeletionEnd::Refused, *refusal);
        const std::wstring normal = *PathUtil::Normalize(path);
        if (request_.Ready)
            if (auto reason = request_.Ready(normal)) return Ended(DeletionEnd::Failed, *reason);
        return request_.Route == DeletionRoute::RecycleBin ? Recycle(normal) : Force(normal);
    } catch (...) {
        return Ended(DeletionEnd::Failed, ExceptionMessage(std::current_exception()));
    }
}

DeletionOutcome DeletionBatch::Force(const std::wstring& normal) const {
    return FromForceDelete(Unlocker::Delete(normal, request_.Force, files_));
}

DeletionOutcome DeletionBatch::Recycle(const std::wstring& normal) const {
    UnlinkedFiles walk(files_);
    std::vector<UniqueFileHandle> kept;
    UniqueFileHandle parent;
    std::wstring_view name;
    std::wstring link;
    DWORD error = walk.OpenParent(normal, parent, name, &link, &kept);
    if (error == UnlinkedFiles::LinkOnTheWay) return Ended(DeletionEnd::Refused, Unlocker::ThroughLink(link));
    if (IsGone(error)) return Ended(DeletionEnd::NotFound);
    std::optional<std::wstring> refused;
    if (error != ERROR_SUCCESS) refused = L"cannot reach " + normal + L": " + ErrorMessage(error);

    // What is there now, by its handle and by its folder's listing.
    if (!refused) {
        UniqueFileHandle entry;
        DWORD attributes = 0;
        error = files_.Open(parent.get(), name, FILE_READ_ATTRIBUTES, entry);
        if (error == ERROR_SUCCESS) error = files_.Attributes(entry.get(), attributes);
        entry.reset();
        if (IsGone(error)) return Ended(DeletionEnd::NotFound);
        if (error != ERROR_SUCCESS) refused = L"cannot read " + normal + L": " + ErrorMessage(error);
        else if ((attributes & FILE_ATTRIBUTE_REPARSE_POINT) || walk.ListedAsLink(parent.get(), name).value_or(false)) {
            // A link holds nothing of its own to keep: it goes as a link, its target stays, and
            // it is never counted as recycled. The force delete walks to it afresh.
            kept.clear();
            parent.reset();
            return Force(normal);
        }
    }
    const bool shellAsked = !refused;
    if (shellAsked) {
        refused = Native::SendToRecycleBin(normal, shell_);
        if (!refused) return Ended(DeletionEnd::Recycled);
    }
    kept.clear();
    parent.reset();
    if (!request_.ForceWhenRecycleBinRefuses && !shellAsked) return Ended(DeletionEnd::Failed, *refused);
    DeletionOutcome outcome = request_.ForceWhenRecycleBinRefuses ? Force(normal) : Ended(DeletionEnd::Failed, *refused);
    outcome.RecycleBinRefusal = std::move(*refused);
    return outcome;
}

std::vector<DeletionOutcome> DeletionBatch::Run(const std::vector<std::wstring>& paths, std::stop_token stop,
                                                const Progress& progress) const {
    std::vector<DeletionOutcome> outcomes(paths.size());
    for (size_t i = 0; i < paths.size(); ++i) {
        if (stop.stop_requested()) break;
        if (progress.Starting) progress.Starting(i);
        outcomes[i] = Delete(paths[i]);
        AppLog::Write(DeletionLogLine(request_.LogLabel, paths[i], outcomes[i]));
        if (progress.Done) progress.Done(i, outcomes[i]);
    }
    return outcomes;
}

}  // namespace Vantorel::Core
