#pragma once
// The uninstall wizard's rules without a window: which screen refuses to close, what step 1
// offers, how the queue walks the programs and what each uninstaller's outcome reads like,
// and what the review and result screens say. UninstallWizard only shows what these return.
// Every text comes back translated (L::T) and filled in; names from outside are passed
// through Text::Shown, so nothing in them acts.

#include <algorithm>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/uninstall/CleanReport.h"
#include "core/uninstall/RunResult.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {

// The screens of one wizard run, in order.
enum class WizardStage : unsigned char {
    Options,    // step 1
    Preparing,  // step 2 between uninstallers: settings, restore point, the next start
    Waiting,    // step 2 while an uninstaller runs
    Held,       // step 2: an uninstaller ended while the close question is open; its answer decides
    Scanning,   // step 3: inventory and leftover scan
    Review,     // the review list or the nothing-found screen
    Deleting,   // the cleaner runs
    Result,     // the result page
    Ended,      // step 2 or 3 failed: the screen stays, and the window may close
};

// One line of the wizard log: a check mark in the colour, then the text.
struct WizardLine {
    WizardLine(std::wstring text, Rgba colour) : text(std::move(text)), colour(colour) {}
    std::wstring text;
    Rgba colour;
};

// A queue row's new status, and the log line that goes with it (if any).
struct QueueUpdate {
    QueueUpdate(size_t target, std::wstring status, Rgba colour, std::optional<WizardLine> log,
                std::wstring reason = {})
        : target(target), status(std::move(status)), colour(colour), log(std::move(log)), reason(std::move(reason)) {}
    size_t target;
    std::wstring status;
    Rgba colour;
    std::optional<WizardLine> log;
    std::wstring reason;  // why the uninstaller could not run (the row's tool tip); empty otherwise
};

// What the result page shows after a cleaning run.
struct WizardResult {
    static constexpr size_t MaxErrors = 40;
    bool clean = true;  // no item failed: check mark, otherwise the warning triangle
    std::wstring headline;
    std::wstring counts;               // "Removed: …   •   At next restart: …   •   Failed: …"
    std::wstring closed;               // "Closed: a, b"; empty when no process was closed
    std::vector<std::wstring> errors;  // the first MaxErrors, each "✗ " + text
    std::wstring alreadyGone;          // how many ticked items were gone before their turn; or empty
    // "{0} items could not go to the Recycle Bin…" and the first MaxErrors of them; or empty.
    std::wstring notRecycled;
    std::vector<std::wstring> notRecycledItems;
    std::vector<std::wstring> queueNotes;  // the programs that were not uninstalled as asked
    bool scheduled = false;                // the restart badge and the "Restart now" button
    std::wstring backup;                   // "Backup: " + folder
};

class WizardFlow {
public:
    // Longest engine text the log keeps.
    static constexpr size_t MaxLogText = 220;

    // An engine text for the log: nothing gives ""; beyond MaxLogText characters the first
    // MaxLogText and "..." (line breaks kept); otherwise CR and LF each become a space.
    [[nodiscard]] static std::wstring Short(const std::optional<std::wstring>& text);

    // "Uninstall — " and the title.
    [[nodiscard]] static std::wstring WindowTitle(std::wstring_view title);
    // The title of a run over program entries: the one name, or "{0} programs".
    [[nodiscard]] static std::wstring ProgramsTitle(const std::vector<std::wstring>& names);
    // What screen readers read for a queue row's status: whose it is, then the status.
    [[nodiscard]] static std::wstring QueueStatusSpoken(std::wstring_view program, std::wstring_view status);

    // What a close (the close box, Esc, a step's button) does: refused while work that must not
    // be cut off runs; during an uninstaller wait, and while the queue is held for the answer, it
    // first asks, because closing ends the wait, the batch and the leftover scan; otherwise the
    // window closes.
    enum class CloseRule : unsigned char { Close, Ask, Refuse };
    [[nodiscard]] static CloseRule OnClose(WizardStage stage) noexcept;
    // The question before a close during an uninstaller wait: its title and message.
    [[nodiscard]] static std::wstring CloseQuestionTitle();
    [[nodiscard]] static std::wstring CloseQuestion();
    // The status line while the queue is held for that question's answer.
    [[nodiscard]] static std::wstring HeldText();

    // ---- step 1 ----
    // No uninstaller will run: the caller asked for a scan only, or no target has an entry
    // whose uninstaller is there.
    [[nodiscard]] static bool LeftoversOnly(bool scanOnly, bool anyUninstaller) noexcept {
        return scanOnly || !anyUninstaller;
    }
    // Silent starts ticked for a batch (nobody wants to answer ten uninstallers).
    [[nodiscard]] static bool SilentByDefault(size_t targets) noexcept { return targets >= 2; }
    // A batch that runs uninstallers shows the queue card and the "Stop remaining" button.
    [[nodiscard]] static bool ShowsQueue(size_t targets, bool leftoversOnly) noexcept {
        return targets >= 2 && !leftoversOnly;
    }
    [[nodiscard]] static std::wstring StartText(bool leftoversOnly);
    // The line under a program's name in step 1.
    [[nodiscard]] static std::wstring SecondLine(bool hasEntry, bool uninstallerMissing, std::wstring_view publisher,
                                                 std::wstring_view version);
    // The scan modes' texts, in the order Safe, Moderate, Advanced.
    [[nodiscard]] static std::vector<std::wstring> ScanModeTexts();
    // The combo box's selection as the stored scan mode (nothing selected counts as Safe).
    [[nodiscard]] static int ScanModeOf(int selected) noexcept { return std::clamp(selected, 0, 2); }

    // ---- step 2 ----
    // The log line of the restore point's outcome (nothing = created).
    [[nodiscard]] static WizardLine RestorePointLine(const std::optional<std::wstring>& error);

    // ---- step 3 ----
    [[nodiscard]] static std::wstring ReviewSummary(size_t found, size_t selected);
    // The ticked items, in list order.
    template <class Item>
    [[nodiscard]] static std::vector<Item> SelectedItems(const std::vector<Item>& items) {
        std::vector<Item> selected;
        for (const Item& item : items)
            if (item.Selected) selected.push_back(item);
        return selected;
    }
    // A tick on an item matched only by a similar name needs the user's second look.
    template <class Item>
    [[nodiscard]] static bool NeedsWeakConfirm(const std::vector<Item>& selected) {
        return std::any_of(selected.begin(), selected.end(), [](const Item& item) { return !item.Certain; });
    }
    // The nothing-found screen's sentence: which programs were scanned when some uninstaller
    // did not run as asked (queue notes), a clean removal only when every scanned program's
    // uninstaller ran and succeeded, else only that nothing was found (a scan-only run).
    [[nodiscard]] static std::wstring NothingFoundText(bool anyQueueNotes, bool everyProgramUninstalled);
    // queueNotes: UninstallQueue::Notes of the run.
    [[nodiscard]] static WizardResult Compose(const Core::CleanReport& report,
                                              std::vector<std::wstring> queueNotes = {});
};

// Step 2's walk over the programs: positions, "Stop remaining", which programs were
// processed (and so are scanned), and every status and log line on the way.
class UninstallQueue {
public:
    struct Item {
        Item(std::wstring name, bool runsUninstaller) : name(std::move(name)), runsUninstaller(runsUninstaller) {}
        std::wstring name;     // as shown
        bool runsUninstaller;  // has an entry whose uninstaller is there
    };

    // leftoversOnly: nothing runs, every target is processed at once.
    UninstallQueue(std::vector<Item> items, bool leftoversOnly);

    // Moves to the next program whose uninstaller runs and returns its index; the programs
    // passed on the way (stopped, scan only) get their updates in `passed`. Nothing at the end.
    [[nodiscard]] std::optional<size_t> Next(std::vector<QueueUpdate>& passed);
    // The current program's row while its uninstaller runs.
    [[nodiscard]] QueueUpdate Running() const;
    // The status line: "[2/4] Running the uninstaller of …" (no position for one program).
    [[nodiscard]] std::wstring RunningText() const;
    // The status line for one of the runner's progress texts.
    [[nodiscard]] std::wstring WaitingText(std::wstring_view progress) const;
    // The current program's row and log line for its run's outcome.
    [[nodiscard]] QueueUpdate Finish(const Core::RunResult& result);
    // The log line after a finished run whose registration is still there: that program no
    // longer counts as uninstalled.
    [[nodiscard]] WizardLine StillRegistered();

    void RequestStop() noexcept { stopRequested_ = true; }
    [[nodiscard]] bool StopRequested() const noexcept { return stopRequested_; }
    // Indexes of the programs handed to the scan, in queue order.
    [[nodiscard]] const std::vector<size_t>& Processed() const noexcept { return processed_; }
    // The end screens' lines on the programs whose uninstaller did not run to its end as asked:
    // stopped before it started, not waited for (skipped, stopped or timed out), or unable to
    // start, each of the last with its reason. Empty when every uninstaller ran.
    [[nodiscard]] std::vector<std::wstring> Notes() const;
    // Every program handed to the scan ran its uninstaller, which succeeded (exit code 0) and
    // took its registration along; false for a scan-only run.
    [[nodiscard]] bool EveryProgramUninstalled() const noexcept {
        return !processed_.empty() && uninstalled_.size() == processed_.size();
    }
    [[nodiscard]] size_t Count() const noexcept { return items_.size(); }

private:
    [[nodiscard]] std::wstring Prefix() const;
    [[nodiscard]] const std::wstring& Name() const { return items_[current_].name; }

    std::vector<Item> items_;
    std::vector<size_t> processed_;
    std::vector<size_t> stopped_, notWaited_;  // for Notes, in queue order
    std::vector<WizardLine> failed_;           // the log line of each failed run, in queue order
    std::vector<size_t> uninstalled_;          // the runs that succeeded
    size_t next_ = 0;      // the next index to look at
    size_t current_ = 0;   // the program whose uninstaller runs
    size_t position_ = 0;  // 1-based position of the current program
    bool stopRequested_ = false;
};

}  // namespace Vantorel::Ui
