#include "ui/tools/stubborn/StubbornModel.h"

#include <algorithm>
#include <set>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {
namespace {

using Core::PathIssueKind;

constexpr std::wstring_view CrLf = L"\r\n";
// A path is shown whole (the longest a Windows path can be), only made safe to show.
constexpr size_t PathLimit = 32767;

std::wstring ShownPath(std::wstring_view path) { return Core::Text::Shown(path, PathLimit); }

}  // namespace

std::optional<size_t> StubbornModel::Find(std::wstring_view path) const {
    const auto normal = Core::PathUtil::Normalize(path);
    if (!normal) return std::nullopt;
    std::optional<size_t> caseless;
    size_t caselessCount = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        if (items_[i].Path == *normal) return i;
        if (Core::Text::IEquals(items_[i].Path, *normal)) {
            caseless = i;
            ++caselessCount;
        }
    }
    if (caselessCount != 1 || items_[*caseless].ParentCase == Core::FolderCase::Sensitive) return std::nullopt;
    return caseless;
}

std::optional<size_t> StubbornModel::Add(std::wstring_view path) {
    auto normal = Core::PathUtil::Normalize(path);
    if (!normal) return std::nullopt;
    if (auto existing = Find(*normal)) return existing;
    StubbornItem item;
    item.Path = std::move(*normal);
    item.StatusColor = Colors::Muted;
    items_.push_back(std::move(item));
    return items_.size() - 1;
}

void StubbornModel::Remove(std::vector<size_t> indexes) {
    std::sort(indexes.begin(), indexes.end());
    indexes.erase(std::unique(indexes.begin(), indexes.end()), indexes.end());
    for (auto it = indexes.rbegin(); it != indexes.rend(); ++it)
        if (*it < items_.size()) items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(*it));
}

std::wstring StubbornModel::CountLine() const { return Format(L::T(L"{0} items"), items_.size()); }

ItemStatus StubbornModel::ScanStatus(const Core::PathDiagnosticReport& report) {
    const bool clean = report.Issues.empty();
    const Rgba colour = clean ? Colors::Success : Colors::Warn;
    if (report.Truncated || report.Incomplete) return {L::T(L"Scan incomplete"), colour};
    if (clean) return {L::T(L"No blocker detected"), colour};
    return {Format(L::T(L"{0} findings"), report.Issues.size() + static_cast<size_t>(std::max(0, report.OmittedIssues))),
            colour};
}

ItemStatus StubbornModel::DeleteStatus(const DeleteOutcome& outcome) {
    const std::wstring message = Core::Text::Shown(outcome.message);
    switch (outcome.end) {
        case DeleteEnd::Deleted: return {L::T(L"Deleted"), Colors::Success};
        case DeleteEnd::NotFound: return {L::T(L"Path not found"), Colors::Muted};
        case DeleteEnd::AtRestart: return {L::T(L"At next restart"), Colors::Warn};
        case DeleteEnd::Refused: return {L::T(L"Refused: ") + message, Colors::Danger};
        case DeleteEnd::Failed: break;
    }
    return {L::T(L"Failed: ") + message, Colors::Danger};
}

DeleteOutcome StubbornModel::OutcomeOf(const Core::DeletionOutcome& outcome) {
    DeleteOutcome shown;
    shown.message = outcome.Message;
    switch (outcome.End) {
        case Core::DeletionEnd::Recycled:
        case Core::DeletionEnd::Deleted: shown.end = DeleteEnd::Deleted; break;
        case Core::DeletionEnd::NotFound: shown.end = DeleteEnd::NotFound; break;
        case Core::DeletionEnd::AtRestart: shown.end = DeleteEnd::AtRestart; break;
        case Core::DeletionEnd::Refused: shown.end = DeleteEnd::Refused; break;
        case Core::DeletionEnd::Failed:
        case Core::DeletionEnd::NotTried: shown.end = DeleteEnd::Failed; break;
    }
    return shown;
}

ItemStatus StubbornModel::RefusedStatus(std::wstring_view reason) {
    return {L::T(L"Refused: ") + Core::Text::Shown(reason), Colors::Danger};
}

ItemStatus StubbornModel::WorkingStatus() { return {L::T(L"Working..."), Colors::Accent}; }

StubbornModel::Description StubbornModel::Describe(PathIssueKind kind) {
    const auto pair = [](const wchar_t* title, const wchar_t* advice) { return Description{L::T(title), L::T(advice)}; };
    switch (kind) {
        case PathIssueKind::Protected:
            return pair(L"Protected path", L"Deletion is refused for this system or shared container path.");
        case PathIssueKind::NotFound:
            return pair(L"Path not found", L"Check the spelling or scan again if the item was moved.");
        case PathIssueKind::InUse:
            return pair(L"Deletion blocked by an open handle",
                        L"Save your work, close the using application, then scan again. Use deletion at restart if "
                        L"necessary.");
        case PathIssueKind::AccessDenied:
            return pair(L"Windows denied delete access",
                        L"Check permissions and security software. Taking ownership and resetting permissions may "
                        L"help; it replaces the existing access rules.");
        case PathIssueKind::ReadOnly:
            return pair(L"Read-only attribute",
                        L"The stubborn deleter clears this attribute. Read-only on a folder alone does not prove "
                        L"deletion is blocked.");
        case PathIssueKind::ReparsePoint:
            return pair(L"Junction or symbolic link",
                        L"The link is handled separately; its target is not scanned or deleted. A path through an "
                        L"ancestor link is refused.");
        case PathIssueKind::LongPath:
            return pair(L"Long path", L"The stubborn deleter uses extended Windows paths to handle long names.");
        case PathIssueKind::UnusualName:
            return pair(L"Reserved name or trailing dot/space",
                        L"The stubborn deleter uses extended paths to handle these names.");
        case PathIssueKind::ListingFailed:
            return pair(L"Folder could not be fully inspected",
                        L"The scan is incomplete. Check the Windows error and permissions, then try again.");
        case PathIssueKind::Other: break;
    }
    return pair(L"Delete-access probe failed",
                L"Check the Windows error. A driver, security software or filesystem problem may require further "
                L"investigation.");
}

std::wstring StubbornModel::ReportText(const StubbornItem* item) {
    if (!item || !item->Report)
        return L::T(L"Add a path and scan. Scanning does not delete files, change permissions or close programs.");
    const Core::PathDiagnosticReport& report = *item->Report;
    std::wstring text;
    const auto line = [&text](std::wstring_view content) {
        text += content;
        text += CrLf;
    };
    line(ShownPath(report.Path));
    line({});
    line(Format(L::T(L"Entries checked: {0}"), report.EntriesChecked));
    if (!report.Owner.empty()) line(L::T(L"Owner: ") + Core::Text::Shown(report.Owner));
    line(L::T(L"Read-only scan: contents, attributes and permissions are unchanged."));
    line({});
    if (report.Issues.empty())
        line(L::T(L"No blocker was detected at scan time. This does not guarantee that deletion will succeed."));
    for (const Core::PathIssue& issue : report.Issues) {
        const Description description = Describe(issue.Kind);
        line(L"\u2022 " + description.title);
        line(ShownPath(issue.Path));
        if (issue.Code != 0) line(L"Windows " + std::to_wstring(issue.Code) + L": " + Core::Text::Shown(issue.Message));
        else if (!issue.Message.empty()) line(Core::Text::Shown(issue.Message));
        line(description.advice);
        line({});
    }
    if (report.Truncated) line(L::T(L"Entry limit reached. Some descendants were not checked."));
    if (report.OmittedIssues > 0)
        line(Format(L::T(L"{0} additional findings omitted from this report."), report.OmittedIssues));
    if (report.Incomplete) line(L::T(L"Process detection was incomplete; some locks may be missing."));
    for (const std::wstring& error : report.LookupErrors) line(Core::Text::Shown(error));
    line({});
    line(L::T(L"Using processes"));
    for (const Core::LockerInfo& locker : report.Lockers)
        line(Core::Text::Shown(locker.ToString()) + L" " + ShownPath(locker.ImagePath.value_or(L"")));
    line({});
    line(L::T(L"Last status: ") + item->Status);
    return text;
}

std::wstring StubbornModel::RowTip(const StubbornItem& item) { return ShownPath(item.Path) + L"\n" + item.Status; }

std::vector<Core::LockerInfo> StubbornModel::Distinct(const std::vector<Core::LockerInfo>& lockers) {
    std::vector<Core::LockerInfo> distinct;
    std::set<int32_t> seen;
    for (const auto& locker : lockers)
        if (seen.insert(locker.Pid).second) distinct.push_back(locker);
    return distinct;
}

std::vector<Core::LockerInfo> StubbornModel::Closable(const std::vector<Core::LockerInfo>& lockers) {
    std::vector<Core::LockerInfo> closable;
    std::copy_if(lockers.begin(), lockers.end(), std::back_inserter(closable),
                 [](const Core::LockerInfo& locker) { return !locker.Critical; });
    return closable;
}

std::wstring StubbornModel::LockersLine(const std::vector<Core::LockerInfo>& found) {
    if (found.empty()) return L::T(L"No locking process was found.");
    if (Closable(found).empty())
        return L::T(L"Only protected system processes lock these files; they are never closed.");
    return Format(L::T(L"{0} processes lock these files."), found.size());
}

std::wstring StubbornModel::CloseMessage(const std::vector<Core::LockerInfo>& lockers) {
    std::wstring message = L::T(L"These programs will be closed without saving:") + L"\n\n";
    for (size_t i = 0; i < lockers.size(); ++i) {
        if (i > 0) message += L"\n";
        message += Core::Text::Shown(lockers[i].ToString());
    }
    return message;
}

std::wstring StubbornModel::LockerTitle(const Core::LockerInfo& locker) {
    return Core::Text::Shown(locker.Name) + L" (PID " + std::to_wstring(locker.Pid) + L")";
}

std::wstring StubbornModel::LockerDetail(const Core::LockerInfo& locker) {
    std::wstring detail = locker.Critical ? L::T(L"Windows process \u2014 not closed. ") : std::wstring();
    if (!locker.ServiceName.empty()) detail += Core::Text::Shown(locker.ServiceName);
    else if (locker.ImagePath) detail += ShownPath(*locker.ImagePath);
    return detail;
}

DeleteSwitches StubbornModel::Switches(const StubbornOptions& options) {
    // Never driver files; the temporary and old-Windows folders are the user's to clean.
    return {options.takeOwnership, options.closeLockers, options.scheduleAtReboot, false, true};
}

std::wstring StubbornModel::ConfirmMessage(const std::vector<std::wstring>& paths, const StubbornOptions& options) {
    std::wstring message =
        Format(L::T(L"{0} items will be deleted permanently (not to the Recycle Bin). Continue?"), paths.size());
    message += CrLf;
    message += CrLf;
    const size_t shown = std::min(paths.size(), ConfirmPaths);
    for (size_t i = 0; i < shown; ++i) {
        if (i > 0) message += L"\n";
        message += ShownPath(paths[i]);
    }
    message += CrLf;
    if (paths.size() > ConfirmPaths) {
        message += L"\u2026";
        message += CrLf;
    }
    const auto note = [&message](const wchar_t* key) {
        message += L::T(key);
        message += CrLf;
    };
    if (options.takeOwnership) note(L"If access is denied, existing ownership and access rules will be replaced.");
    if (options.closeLockers) note(L"Using programs may be forcibly closed without saving.");
    if (options.scheduleAtReboot) note(L"Remaining items may be queued for permanent deletion at the next restart.");
    return message;
}

std::wstring StubbornModel::ClosedLogLine(const Core::LockerInfo& locker) {
    return Core::Text::OneLine(L"Closed " + locker.ToString());
}

}  // namespace Vantorel::Ui
