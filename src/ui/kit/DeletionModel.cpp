#include "ui/kit/DeletionModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui::DeletionModel {

Screened Screen(const std::vector<std::optional<std::wstring>>& refusals) {
    Screened screened;
    for (size_t i = 0; i < refusals.size(); ++i) {
        if (refusals[i]) screened.refused.emplace_back(i, *refusals[i]);
        else screened.allowed.push_back(i);
    }
    return screened;
}

std::wstring Reason(const Core::DeletionOutcome& outcome) {
    if (outcome.End == Core::DeletionEnd::Failed && !outcome.RecycleBinRefusal.empty())
        return Format(L::T(L"the Recycle Bin refused it: {0}"), Core::Text::Shown(L::T(outcome.RecycleBinRefusal)));
    return Core::Text::Shown(outcome.Message);
}

std::wstring FailureLine(const std::wstring& path, const std::wstring& reason) {
    std::wstring line = Core::Text::Shown(path);
    if (!reason.empty()) line += L"  \u2014  " + Core::Text::OneLine(reason);
    return line;
}

Tally Count(const std::vector<std::wstring>& paths, const std::vector<int64_t>& sizes,
            const std::vector<Core::DeletionOutcome>& outcomes) {
    Tally tally;
    for (size_t i = 0; i < outcomes.size() && i < paths.size(); ++i) {
        const Core::DeletionOutcome& outcome = outcomes[i];
        tally.queued = tally.queued || outcome.Queued > 0 || outcome.End == Core::DeletionEnd::AtRestart;
        switch (outcome.End) {
            case Core::DeletionEnd::Recycled: ++tally.recycled; break;
            case Core::DeletionEnd::Deleted:
                ++(outcome.RecycleBinRefusal.empty() ? tally.deleted : tally.permanent);
                break;
            case Core::DeletionEnd::Failed:
            case Core::DeletionEnd::Refused: tally.failures.push_back(FailureLine(paths[i], Reason(outcome))); break;
            case Core::DeletionEnd::NotFound:
            case Core::DeletionEnd::AtRestart:
            case Core::DeletionEnd::NotTried: break;
        }
        if (outcome.Removed() && i < sizes.size()) tally.freed += sizes[i];
    }
    return tally;
}

std::wstring Summary(Core::DeletionRoute route, const Tally& tally) {
    const std::wstring freed = Core::PathUtil::FormatAmount(tally.freed);
    if (route == Core::DeletionRoute::Permanent)
        return Format(L::T(L"{0} items deleted, {1} freed."), tally.deleted, freed);
    std::wstring text = Format(L::T(L"{0} items moved to the Recycle Bin ({1})."), tally.recycled, freed);
    if (tally.deleted > 0) text += L" " + Format(L::T(L"{0} links removed; what they point to was kept."), tally.deleted);
    if (tally.permanent > 0)
        text += L" " + Format(L::T(L"{0} items the Recycle Bin did not take were deleted permanently."), tally.permanent);
    return text;
}

std::wstring FailureMessage(Core::DeletionRoute route, const std::vector<std::wstring>& failures) {
    return DialogText::FirstLines(failures, ListedFailures) + L"\n\n" +
           (route == Core::DeletionRoute::RecycleBin
                ? L::T(L"Try \"Delete permanently\", or use Stubborn files for locked items.")
                : L::T(L"Use Stubborn files to find what is locking them."));
}

Question RestartQuestion() {
    return {L::T(L"Restart needed"),
            L::T(L"Deletion has been queued for the next restart. Windows will try to remove these items then. Restart now?"),
            L::T(L"Restart now")};
}


Question PermanentQuestion(const std::vector<Core::RecycleBinRefusal>& refused) {
    std::vector<std::wstring> lines;
    lines.reserve(refused.size());
    for (const Core::RecycleBinRefusal& item : refused)
        lines.push_back(FailureLine(item.Path, Core::Text::Shown(L::T(item.Reason))));
    std::wstring message = Format(L::T(L"{0} items could not go to the Recycle Bin:"), refused.size()) + L"\n\n" +
                           DialogText::FirstLines(lines, ListedFailures) + L"\n\n" +
                           L::T(L"Delete them permanently? They cannot be restored from the Recycle Bin. Cancel keeps "
                                L"them where they are.");
    return {L::T(L"Delete permanently?"), std::move(message), L::T(L"Delete permanently")};
}

}  // namespace Vantorel::Ui::DeletionModel
