#include "ui/pages/wizard/WizardFlow.h"

#include <set>

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui {

std::wstring WizardFlow::Short(const std::optional<std::wstring>& text) {
    if (!text) return {};
    if (text->size() > MaxLogText) return text->substr(0, MaxLogText) + L"...";
    std::wstring line = *text;
    std::replace(line.begin(), line.end(), L'\r', L' ');
    std::replace(line.begin(), line.end(), L'\n', L' ');
    return line;
}

std::wstring WizardFlow::WindowTitle(std::wstring_view title) {
    return L::T(L"Uninstall") + L" \u2014 " + std::wstring(title);
}

std::wstring WizardFlow::QueueStatusSpoken(std::wstring_view program, std::wstring_view status) {
    return Format(L::T(L"{0}: {1}"), program, status);
}

std::wstring WizardFlow::ProgramsTitle(const std::vector<std::wstring>& names) {
    if (names.size() == 1) return names.front();
    return Format(L::T(L"{0} programs"), names.size());
}

WizardFlow::CloseRule WizardFlow::OnClose(WizardStage stage) noexcept {
    switch (stage) {
        case WizardStage::Preparing:
        case WizardStage::Scanning:
        case WizardStage::Deleting:
            return CloseRule::Refuse;
        case WizardStage::Waiting:
        case WizardStage::Held:
            return CloseRule::Ask;
        case WizardStage::Options:
        case WizardStage::Review:
        case WizardStage::Result:
        case WizardStage::Ended:
            return CloseRule::Close;
    }
    return CloseRule::Refuse;
}

std::wstring WizardFlow::CloseQuestionTitle() { return L::T(L"Stop waiting and close?"); }

std::wstring WizardFlow::CloseQuestion() {
    return L::T(L"An uninstaller is still running. Closing stops waiting for it: it goes on by itself, no further "
                L"uninstaller runs and no leftover scan follows.");
}

std::wstring WizardFlow::HeldText() { return L::T(L"Waiting for your answer before going on..."); }

std::wstring WizardFlow::StartText(bool leftoversOnly) {
    return leftoversOnly ? L::T(L"Scan for leftovers") : L::T(L"Start uninstall");
}

std::wstring WizardFlow::SecondLine(bool hasEntry, bool uninstallerMissing, std::wstring_view publisher,
                                    std::wstring_view version) {
    if (!hasEntry) return L::T(L"No uninstaller \u2014 leftover scan only");
    if (uninstallerMissing) return L::T(L"Uninstaller missing \u2014 leftover scan only");
    std::wstring line = Core::Text::Shown(publisher);
    if (!version.empty()) line += L"  \u2022  " + Core::Text::Shown(version);
    return line;
}

std::vector<std::wstring> WizardFlow::ScanModeTexts() {
    return {L::T(L"Safe \u2014 only items that certainly belong to the program"),
            L::T(L"Moderate \u2014 plus services, tasks, startup, COM / file types (recommended)"),
            L::T(L"Advanced \u2014 plus a deep registry scan (slower, review carefully)")};
}

WizardLine WizardFlow::RestorePointLine(const std::optional<std::wstring>& error) {
    if (error)
        return {L::T(L"Restore point not created (System Protection may be off): ") + Short(error), Colors::Warn};
    return {L::T(L"Restore point created."), Colors::Success};
}

std::wstring WizardFlow::ReviewSummary(size_t found, size_t selected) {
    return Format(L::T(L"{0} leftovers found \u2014 {1} selected"), found, selected);
}

std::wstring WizardFlow::NothingFoundText(bool anyQueueNotes, bool everyProgramUninstalled) {
    if (anyQueueNotes) return L::T(L"No leftovers found for the programs that were scanned.");
    if (everyProgramUninstalled) return L::T(L"No leftovers found. The program was removed cleanly.");
    return L::T(L"No leftovers found.");
}

WizardResult WizardFlow::Compose(const Core::CleanReport& report, std::vector<std::wstring> queueNotes) {
    WizardResult result;
    result.clean = report.Errors.empty();
    if (!result.clean) result.headline = L::T(L"Done, with some items that could not be removed.");
    else if (!queueNotes.empty()) result.headline = L::T(L"Done. The leftovers of the scanned programs are removed.");
    else result.headline = L::T(L"Done. The program and its leftovers are removed.");
    result.queueNotes = std::move(queueNotes);
    result.counts = Format(L::T(L"Removed: {0}   \u2022   At next restart: {1}   \u2022   Failed: {2}"), report.Removed,
                           report.Scheduled, report.Errors.size());
    // The cleaner names a process once per lock it broke; the user wants each program once.
    std::set<std::wstring> seen;
    std::wstring closed;
    for (const auto& process : report.ClosedProcesses) {
        if (!seen.insert(process).second) continue;
        if (!closed.empty()) closed += L", ";
        closed += Core::Text::Shown(process);
    }
    if (!closed.empty()) result.closed = L::T(L"Closed: ") + closed;
    std::vector<std::wstring> errors;
    errors.reserve(report.Errors.size());
    for (const auto& error : report.Errors) errors.push_back(Core::Text::OneLine(error));
    result.errors = DialogText::FirstOf(errors, WizardResult::MaxErrors, DialogText::Cross).lines;
    if (report.AlreadyGone > 0)
        result.alreadyGone = Format(L::T(L"Already gone before the deletion: {0}"), report.AlreadyGone);
    if (!report.NotRecycled.empty()) {
        result.notRecycled =
            Format(L::T(L"{0} items could not go to the Recycle Bin and were deleted permanently:"),
                   report.NotRecycled.size());
        const size_t listed = std::min(report.NotRecycled.size(), WizardResult::MaxErrors);
        for (size_t i = 0; i < listed; ++i) result.notRecycledItems.push_back(Core::Text::OneLine(report.NotRecycled[i]));
    }
    result.scheduled = report.Scheduled > 0;
    result.backup = L::T(L"Backup: ") + report.BackupFolder;
    return result;
}

// ---- the queue ----

UninstallQueue::UninstallQueue(std::vector<Item> items, bool leftoversOnly) : items_(std::move(items)) {
    if (!leftoversOnly) return;
    for (size_t i = 0; i < items_.size(); ++i) processed_.push_back(i);
    next_ = items_.size();
}

std::optional<size_t> UninstallQueue::Next(std::vector<QueueUpdate>& passed) {
    while (next_ < items_.size()) {
        const size_t index = next_++;
        const Item& item = items_[index];
        if (stopRequested_) {
            stopped_.push_back(index);
            passed.emplace_back(index, L::T(L"Stopped"), Colors::Muted,
                                WizardLine(Format(L::T(L"{0}: stopped before starting."), item.name), Colors::Muted));
            continue;
        }
        processed_.push_back(index);
        if (!item.runsUninstaller) {
            passed.emplace_back(index, L::T(L"Scan only"), Colors::Warn, std::nullopt);
            continue;
        }
        current_ = index;
        position_ = index + 1;
        return index;
    }
    return std::nullopt;
}

QueueUpdate UninstallQueue::Running() const {
    return {current_, L::T(L"Uninstalling..."), Colors::Accent, std::nullopt};
}

std::wstring UninstallQueue::Prefix() const {
    if (items_.size() < 2) return {};
    return L"[" + std::to_wstring(position_) + L"/" + std::to_wstring(items_.size()) + L"] ";
}

std::wstring UninstallQueue::RunningText() const {
    return Prefix() + Format(L::T(L"Running the uninstaller of {0}..."), Name());
}

std::wstring UninstallQueue::WaitingText(std::wstring_view progress) const {
    return Prefix() + Format(L::T(L"Waiting for {0}"), progress);
}

QueueUpdate UninstallQueue::Finish(const Core::RunResult& result) {
    using Core::RunStatus;
    if (result.Status == RunStatus::Cancelled || result.Status == RunStatus::TimedOut) notWaited_.push_back(current_);
    switch (result.Status) {
        case RunStatus::Finished: {
            // 3010 ("restart required") and every other non-zero code: it ran, but did not say it
            // succeeded, so the row does not claim "Uninstalled".
            const bool ok = result.ExitCode == 0;
            if (ok) uninstalled_.push_back(current_);
            const Rgba colour = ok ? Colors::Success : Colors::Warn;
            return {current_, ok ? L::T(L"Uninstalled") : L::T(L"Finished"), colour,
                    WizardLine(Format(L::T(L"{0}: uninstaller finished (exit code {1})."), Name(), result.ExitCode),
                               colour)};
        }
        case RunStatus::Cancelled:
            return {current_, stopRequested_ ? L::T(L"Stopped") : L::T(L"Skipped"), Colors::Warn,
                    WizardLine(Format(L::T(L"{0}: continued without waiting."), Name()), Colors::Warn)};
        case RunStatus::TimedOut:
            return {current_, L::T(L"Timed out"), Colors::Warn,
                    WizardLine(
                        Format(L::T(L"{0}: silent uninstaller timed out \u2014 continuing to leftover scan."), Name()),
                        Colors::Warn)};
        case RunStatus::NotFound:
        case RunStatus::StartFailed:
            break;
    }
    // The runner's reason is an engine text: shown as it is, on one line.
    const std::wstring reason = WizardFlow::Short(result.Error);
    WizardLine line(Format(L::T(L"{0}: uninstaller could not run \u2014 {1}"), Name(), reason), Colors::Danger);
    failed_.push_back(line);
    return {current_, L::T(L"Failed"), Colors::Danger, std::move(line), reason};
}

std::vector<std::wstring> UninstallQueue::Notes() const {
    std::vector<std::wstring> notes;
    const auto note = [&](const wchar_t* text, const std::vector<size_t>& indexes) {
        if (indexes.empty()) return;
        std::wstring names;
        for (const size_t index : indexes) names += (names.empty() ? L"" : L", ") + items_[index].name;
        notes.push_back(Format(L::T(text), names));
    };
    note(L"Stopped before their uninstaller ran, not scanned: {0}", stopped_);
    note(L"Not waited for, their uninstaller may still be running: {0}", notWaited_);
    for (const WizardLine& failed : failed_) notes.push_back(failed.text);
    return notes;
}

WizardLine UninstallQueue::StillRegistered() {
    std::erase(uninstalled_, current_);
    return {
        Format(
            L::T(L"{0} is still registered (uninstall cancelled or needs a restart). Leftovers will still be listed."),
            Name()),
        Colors::Warn};
}

}  // namespace Vantorel::Ui
