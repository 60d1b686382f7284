#pragma once
// The rules of the Stubborn files page with no window in them: the listed items and their
// statuses, the diagnosis report as text, the delete confirmation, the options handed to the
// force-delete engine and which lockers the page may close. Paths, process names and engine
// texts are outside text: everything shown passes through Text::Shown, every log line through
// Text::OneLine. Texts are translated here (L::T) as they are built.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/DeletionOutcome.h"
#include "core/files/LockerInfo.h"
#include "core/files/NameMatch.h"
#include "tools/diagnosis/PathDiagnostics.h"
#include "ui/graphics/Color.h"

namespace Vantorel::Ui {

struct StubbornItem {
    std::wstring Path;  // normalised
    std::wstring Status;
    std::optional<Core::PathDiagnosticReport> Report;
    bool Refused = false;  // the safety guard refused it at the last delete
    Rgba StatusColor;
    // Whether a folder was there when it was listed (before any report); nothing until a worker
    // has looked.
    std::optional<bool> Folder;
    // How the folder holding it compares names, once a worker has asked Windows.
    Core::FolderCase ParentCase = Core::FolderCase::Unknown;
};

struct ItemStatus {
    std::wstring text;
    Rgba colour;
};

// How the force delete ended for an item (the engine's statuses, in the page's words).
enum class DeleteEnd { Deleted, NotFound, AtRestart, Refused, Failed };
struct DeleteOutcome {
    DeleteEnd end = DeleteEnd::Failed;
    std::wstring message;  // the engine's reason or first error, empty when none
};

// The switches the page hands the force delete.
struct DeleteSwitches {
    bool takeOwnership, closeLockers, scheduleAtReboot, allowDrivers, allowTempAndOld;
    bool operator==(const DeleteSwitches&) const = default;
};

// The three option boxes of the page.
struct StubbornOptions {
    bool takeOwnership = true;
    bool closeLockers = false;
    bool scheduleAtReboot = false;
};

class StubbornModel {
public:
    static constexpr int32_t MaxEntries = 10000;
    static constexpr size_t ConfirmPaths = 12;

    [[nodiscard]] const std::vector<StubbornItem>& Items() const noexcept { return items_; }
    [[nodiscard]] std::vector<StubbornItem>& Items() noexcept { return items_; }
    // The index of the item with this path (normalised first): the one spelled exactly so, else
    // the only one that differs from it in letter case alone and whose folder is not known to
    // tell case apart. None when not listed.
    [[nodiscard]] std::optional<size_t> Find(std::wstring_view path) const;
    // Normalises and appends; nothing for a path with no normal form or one already listed
    // (as Find finds it). The index of the item (the existing one for a duplicate), or none.
    std::optional<size_t> Add(std::wstring_view path);
    // Removes the items at these indexes (any order, repeats ignored).
    void Remove(std::vector<size_t> indexes);
    void Clear() { items_.clear(); }

    // "{0} items".
    [[nodiscard]] std::wstring CountLine() const;

    // The status a finished diagnosis gives its item.
    [[nodiscard]] static ItemStatus ScanStatus(const Core::PathDiagnosticReport& report);
    // The status a delete gives its item.
    [[nodiscard]] static ItemStatus DeleteStatus(const DeleteOutcome& outcome);
    // The deletion's outcome in the page's words.
    [[nodiscard]] static DeleteOutcome OutcomeOf(const Core::DeletionOutcome& outcome);
    [[nodiscard]] static ItemStatus RefusedStatus(std::wstring_view reason);
    [[nodiscard]] static ItemStatus WorkingStatus();

    // Title and advice of a kind of finding, translated.
    struct Description {
        std::wstring title, advice;
    };
    [[nodiscard]] static Description Describe(Core::PathIssueKind kind);
    // The report box's text for an item; the hint when it has no report.
    [[nodiscard]] static std::wstring ReportText(const StubbornItem* item);
    // The tool tip of a row: the path, a line feed, the status.
    [[nodiscard]] static std::wstring RowTip(const StubbornItem& item);

    // The lockers of several reports, the first of each process id, in order of first appearance.
    [[nodiscard]] static std::vector<Core::LockerInfo> Distinct(const std::vector<Core::LockerInfo>& lockers);
    [[nodiscard]] static std::vector<Core::LockerInfo> Closable(const std::vector<Core::LockerInfo>& lockers);
    // What a look for lockers found (Distinct's list), for the status line: none, only
    // processes that are never closed, or how many lock the files.
    [[nodiscard]] static std::wstring LockersLine(const std::vector<Core::LockerInfo>& found);
    // "These programs will be closed without saving:" and the lockers, one a line.
    [[nodiscard]] static std::wstring CloseMessage(const std::vector<Core::LockerInfo>& lockers);
    // The two lines of a locker row.
    [[nodiscard]] static std::wstring LockerTitle(const Core::LockerInfo& locker);
    [[nodiscard]] static std::wstring LockerDetail(const Core::LockerInfo& locker);

    [[nodiscard]] static DeleteSwitches Switches(const StubbornOptions& options);
    // The delete confirmation for these paths with these options.
    [[nodiscard]] static std::wstring ConfirmMessage(const std::vector<std::wstring>& paths,
                                                     const StubbornOptions& options);
    // The activity-log line of a closed locker (not translated, one line).
    [[nodiscard]] static std::wstring ClosedLogLine(const Core::LockerInfo& locker);

private:
    std::vector<StubbornItem> items_;
};

}  // namespace Vantorel::Ui
