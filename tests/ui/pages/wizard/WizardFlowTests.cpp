// The uninstall wizard's rules without a window: the queue's status table, "Stop remaining"
// in the middle of a batch, the close refusal, step 1's choices and the result page.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/L.h"
#include "ui/pages/wizard/WizardFlow.h"

namespace Vantorel::Ui {
namespace {

using Core::RunResult;
using Core::RunStatus;

RunResult Result(RunStatus status, int32_t exitCode = 0, std::optional<std::wstring> error = std::nullopt) {
    RunResult result;
    result.Status = status;
    result.ExitCode = exitCode;
    result.Error = std::move(error);
    return result;
}

std::vector<UninstallQueue::Item> Programs(std::initializer_list<std::pair<const wchar_t*, bool>> programs) {
    std::vector<UninstallQueue::Item> items;
    for (const auto& [name, runs] : programs) items.emplace_back(name, runs);
    return items;
}

TEST(WizardQueue, EachOutcomeHasItsStatusColourAndLogLine) {
    struct Case {
        RunResult result;
        bool stopRequested;
        const wchar_t* status;
        Rgba colour;
        const wchar_t* log;
    };
    const Case cases[] = {
        {Result(RunStatus::Finished, 0), false, L"Uninstalled", Colors::Success,
         L"Editor: uninstaller finished (exit code 0)."},
        // "Restart required" is not a plain success: the row says it finished, in the warn colour.
        {Result(RunStatus::Finished, 3010), false, L"Finished", Colors::Warn,
         L"Editor: uninstaller finished (exit code 3010)."},
        {Result(RunStatus::Finished, -1), false, L"Finished", Colors::Warn,
         L"Editor: uninstaller finished (exit code -1)."},
        {Result(RunStatus::Cancelled), false, L"Skipped", Colors::Warn, L"Editor: continued without waiting."},
        {Result(RunStatus::Cancelled), true, L"Stopped", Colors::Warn, L"Editor: continued without waiting."},
        {Result(RunStatus::TimedOut, 0, L"still running after 300 s"), false, L"Timed out", Colors::Warn,
         L"Editor: silent uninstaller timed out \u2014 continuing to leftover scan."},
        {Result(RunStatus::NotFound, 0, L"The file was not found."), false, L"Failed", Colors::Danger,
         L"Editor: uninstaller could not run \u2014 The file was not found."},
        {Result(RunStatus::StartFailed, 0, L"Access is denied. {0}"), false, L"Failed", Colors::Danger,
         L"Editor: uninstaller could not run \u2014 Access is denied. {0}"},
    };
    for (const Case& c : cases) {
        UninstallQueue queue(Programs({{L"Editor", true}}), false);
        std::vector<QueueUpdate> passed;
        ASSERT_EQ(queue.Next(passed), 0u);
        if (c.stopRequested) queue.RequestStop();
        const QueueUpdate update = queue.Finish(c.result);
        EXPECT_EQ(update.target, 0u);
        EXPECT_EQ(update.status, c.status) << c.log;
        EXPECT_EQ(update.colour, c.colour) << c.log;
        ASSERT_TRUE(update.log) << c.log;
        EXPECT_EQ(update.log->text, c.log);
        EXPECT_EQ(update.log->colour, c.colour) << c.log;
        EXPECT_EQ(queue.Processed(), std::vector<size_t>{0}) << "every outcome is still scanned";
    }
}

TEST(WizardQueue, StopDuringTheSecondOfFourScansOnlyTheFirstTwo) {
    UninstallQueue queue(Programs({{L"A", true}, {L"B", true}, {L"C", true}, {L"D", true}}), false);
    std::vector<QueueUpdate> passed;
    ASSERT_EQ(queue.Next(passed), 0u);
    EXPECT_TRUE(passed.empty());
    EXPECT_EQ(queue.RunningText(), L"[1/4] Running the uninstaller of A...");
    EXPECT_EQ(queue.Finish(Result(RunStatus::Finished)).status, L"Uninstalled");

    ASSERT_EQ(queue.Next(passed), 1u);
    EXPECT_EQ(queue.RunningText(), L"[2/4] Running the uninstaller of B...");
    EXPECT_EQ(queue.Running().status, L"Uninstalling...");
    EXPECT_EQ(queue.Running().colour, Colors::Accent);
    // "Stop remaining" ends the wait for B: the runner reports a cancellation.
    queue.RequestStop();
    const QueueUpdate second = queue.Finish(Result(RunStatus::Cancelled));
    EXPECT_EQ(second.target, 1u);
    EXPECT_EQ(second.status, L"Stopped");
    EXPECT_EQ(second.log->text, L"B: continued without waiting.");

    EXPECT_EQ(queue.Next(passed), std::nullopt);
    ASSERT_EQ(passed.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(passed[i].target, i + 2);
        EXPECT_EQ(passed[i].status, L"Stopped");
        EXPECT_EQ(passed[i].colour, Colors::Muted);
        ASSERT_TRUE(passed[i].log);
        EXPECT_EQ(passed[i].log->colour, Colors::Muted);
    }
    EXPECT_EQ(passed[0].log->text, L"C: stopped before starting.");
    EXPECT_EQ(passed[1].log->text, L"D: stopped before starting.");
    EXPECT_EQ(queue.Processed(), (std::vector<size_t>{0, 1}));
    // The end screens say which programs were not uninstalled, never "removed cleanly".
    EXPECT_EQ(queue.Notes(), (std::vector<std::wstring>{L"Stopped before their uninstaller ran, not scanned: C, D",
                                                        L"Not waited for, their uninstaller may still be running: B"}));
    EXPECT_EQ(WizardFlow::NothingFoundText(!queue.Notes().empty(), queue.EveryProgramUninstalled()),
              L"No leftovers found for the programs that were scanned.");
    L::Vi = true;
    EXPECT_EQ(queue.Notes().front(),
              L"\u0110\u00e3 d\u1eebng tr\u01b0\u1edbc khi tr\u00ecnh g\u1ee1 ch\u1ea1y, kh\u00f4ng \u0111\u01b0\u1ee3c qu\u00e9t: C, D");
    L::Vi = false;
}

TEST(WizardQueue, NotesNameEveryProgramWhoseUninstallerDidNotRunToItsEnd) {
    UninstallQueue queue(Programs({{L"Runs", true}, {L"Late", true}, {L"Missing", true}, {L"Gone", false}}), false);
    std::vector<QueueUpdate> passed;
    ASSERT_EQ(queue.Next(passed), 0u);
    (void)queue.Finish(Result(RunStatus::Finished, 3010));
    ASSERT_EQ(queue.Next(passed), 1u);
    (void)queue.Finish(Result(RunStatus::TimedOut));
    ASSERT_EQ(queue.Next(passed), 2u);
    const QueueUpdate failed = queue.Finish(Result(RunStatus::NotFound, 0, L"The file was not found."));
    EXPECT_EQ(failed.status, L"Failed");
    EXPECT_EQ(failed.reason, L"The file was not found.");  // the row's tool tip
    EXPECT_EQ(queue.Next(passed), std::nullopt);
    // A program whose uninstaller could not run keeps its reason on the end screens.
    EXPECT_EQ(queue.Notes(), (std::vector<std::wstring>{L"Not waited for, their uninstaller may still be running: Late",
                                                        L"Missing: uninstaller could not run \u2014 The file was not found."}));

    UninstallQueue clean(Programs({{L"Runs", true}, {L"Gone", false}}), false);
    ASSERT_EQ(clean.Next(passed), 0u);
    (void)clean.Finish(Result(RunStatus::Finished));
    EXPECT_EQ(clean.Next(passed), std::nullopt);
    EXPECT_TRUE(clean.Notes().empty());
}

// "Removed cleanly" is said only where every scanned program's uninstaller ran and succeeded;
// a run that uninstalled nothing, or not everything it scanned, only found nothing.
TEST(WizardQueue, TheNothingFoundSentenceIsTrueForEachWayTheRunWent) {
    const std::wstring removed = L"No leftovers found. The program was removed cleanly.";
    const std::wstring nothing = L"No leftovers found.";
    const std::wstring scanned = L"No leftovers found for the programs that were scanned.";
    enum class After { Nothing, StillRegistered };
    const struct {
        const char* name;
        std::vector<UninstallQueue::Item> programs;
        bool leftoversOnly;
        std::vector<RunResult> runs;  // one per program whose uninstaller runs, in order
        After after;
        const std::wstring& text;
    } cases[] = {
        {"scan only", Programs({{L"A", true}}), true, {}, After::Nothing, nothing},
        {"scan only, no uninstaller", Programs({{L"A", false}}), false, {}, After::Nothing, nothing},
        {"uninstalled", Programs({{L"A", true}}), false, {Result(RunStatus::Finished)}, After::Nothing, removed},
        {"a batch uninstalled", Programs({{L"A", true}, {L"B", true}}), false,
         {Result(RunStatus::Finished), Result(RunStatus::Finished)}, After::Nothing, removed},
        {"still registered", Programs({{L"A", true}}), false, {Result(RunStatus::Finished)}, After::StillRegistered,
         nothing},
        {"restart required", Programs({{L"A", true}}), false, {Result(RunStatus::Finished, 3010)}, After::Nothing,
         nothing},
        {"one of two without uninstaller", Programs({{L"A", true}, {L"B", false}}), false,
         {Result(RunStatus::Finished)}, After::Nothing, nothing},
        {"not waited for", Programs({{L"A", true}}), false, {Result(RunStatus::TimedOut)}, After::Nothing, scanned},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        UninstallQueue queue(c.programs, c.leftoversOnly);
        std::vector<QueueUpdate> passed;
        for (const RunResult& run : c.runs) {
            ASSERT_TRUE(queue.Next(passed));
            (void)queue.Finish(run);
            if (c.after == After::StillRegistered) (void)queue.StillRegistered();
        }
        EXPECT_EQ(queue.Next(passed), std::nullopt);
        EXPECT_EQ(WizardFlow::NothingFoundText(!queue.Notes().empty(), queue.EveryProgramUninstalled()), c.text);
    }
    L::Vi = true;
    const std::wstring vi = WizardFlow::NothingFoundText(false, false);
    L::Vi = false;
    EXPECT_EQ(vi, L"Kh\u00f4ng t\u00ecm th\u1ea5y ph\u1ea7n c\u00f2n s\u00f3t.");
}

TEST(WizardQueue, ProgramsWithoutUninstallerAreScannedWithoutRunning) {
    UninstallQueue queue(Programs({{L"Gone", false}, {L"Editor", true}, {L"Broken", false}}), false);
    std::vector<QueueUpdate> passed;
    ASSERT_EQ(queue.Next(passed), 1u);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].target, 0u);
    EXPECT_EQ(passed[0].status, L"Scan only");
    EXPECT_EQ(passed[0].colour, Colors::Warn);
    EXPECT_FALSE(passed[0].log);
    // The position counts every program, also those that did not run.
    EXPECT_EQ(queue.RunningText(), L"[2/3] Running the uninstaller of Editor...");
    EXPECT_EQ(queue.WaitingText(L"uninst.exe (12 s)"), L"[2/3] Waiting for uninst.exe (12 s)");
    (void)queue.Finish(Result(RunStatus::Finished));
    passed.clear();
    EXPECT_EQ(queue.Next(passed), std::nullopt);
    ASSERT_EQ(passed.size(), 1u);
    EXPECT_EQ(passed[0].status, L"Scan only");
    EXPECT_EQ(queue.Processed(), (std::vector<size_t>{0, 1, 2}));
}

TEST(WizardQueue, ScanOnlyRunsNothingAndScansEverything) {
    UninstallQueue queue(Programs({{L"A", true}, {L"B", true}}), true);
    EXPECT_EQ(queue.Processed(), (std::vector<size_t>{0, 1}));
    std::vector<QueueUpdate> passed;
    EXPECT_EQ(queue.Next(passed), std::nullopt);
    EXPECT_TRUE(passed.empty());
}

TEST(WizardQueue, OneProgramHasNoPositionPrefix) {
    UninstallQueue queue(Programs({{L"Editor {0}", true}}), false);
    std::vector<QueueUpdate> passed;
    ASSERT_EQ(queue.Next(passed), 0u);
    // The name is filled in once: a brace in it stays as it is.
    EXPECT_EQ(queue.RunningText(), L"Running the uninstaller of Editor {0}...");
    EXPECT_EQ(queue.WaitingText(L"setup.exe"), L"Waiting for setup.exe");
    EXPECT_EQ(
        queue.StillRegistered().text,
        L"Editor {0} is still registered (uninstall cancelled or needs a restart). Leftovers will still be listed.");
    EXPECT_EQ(queue.StillRegistered().colour, Colors::Warn);
}

TEST(WizardFlowRules, ClosingIsRefusedWhileWorkMustNotBeCutOffAndAskedDuringAWait) {
    using Rule = WizardFlow::CloseRule;
    const std::pair<WizardStage, Rule> cases[] = {
        {WizardStage::Options, Rule::Close},    {WizardStage::Preparing, Rule::Refuse},
        {WizardStage::Waiting, Rule::Ask},      {WizardStage::Held, Rule::Ask},
        {WizardStage::Scanning, Rule::Refuse},  {WizardStage::Review, Rule::Close},
        {WizardStage::Deleting, Rule::Refuse},  {WizardStage::Result, Rule::Close},
        {WizardStage::Ended, Rule::Close},
    };
    for (const auto& [stage, rule] : cases) EXPECT_EQ(WizardFlow::OnClose(stage), rule) << static_cast<int>(stage);
}

TEST(WizardFlowRules, StepOneFollowsTheBatchAndTheScanOnlyChoice) {
    EXPECT_FALSE(WizardFlow::SilentByDefault(1));
    EXPECT_TRUE(WizardFlow::SilentByDefault(2));
    EXPECT_TRUE(WizardFlow::SilentByDefault(4));
    EXPECT_FALSE(WizardFlow::ShowsQueue(1, false));
    EXPECT_TRUE(WizardFlow::ShowsQueue(2, false));
    EXPECT_FALSE(WizardFlow::ShowsQueue(2, true));
    // The second switch: whether any program has an uninstaller that is there to run.
    EXPECT_TRUE(WizardFlow::LeftoversOnly(true, true));
    EXPECT_TRUE(WizardFlow::LeftoversOnly(false, false));
    EXPECT_FALSE(WizardFlow::LeftoversOnly(false, true));
    EXPECT_EQ(WizardFlow::StartText(true), L"Scan for leftovers");
    EXPECT_EQ(WizardFlow::StartText(false), L"Start uninstall");
    EXPECT_EQ(WizardFlow::ScanModeOf(-1), 0);
    EXPECT_EQ(WizardFlow::ScanModeOf(2), 2);
    EXPECT_EQ(WizardFlow::ScanModeTexts().size(), 3u);
    EXPECT_EQ(WizardFlow::ScanModeTexts()[1],
              L"Moderate \u2014 plus services, tasks, startup, COM / file types (recommended)");

    EXPECT_EQ(WizardFlow::SecondLine(false, false, L"Acme", L"1.0"), L"No uninstaller \u2014 leftover scan only");
    EXPECT_EQ(WizardFlow::SecondLine(true, true, L"Acme", L"1.0"), L"Uninstaller missing \u2014 leftover scan only");
    EXPECT_EQ(WizardFlow::SecondLine(true, false, L"Acme", L"1.0"), L"Acme  \u2022  1.0");
    EXPECT_EQ(WizardFlow::SecondLine(true, false, L"Acme", L""), L"Acme");
    // Outside texts stay on their line and act as nothing.
    EXPECT_EQ(WizardFlow::SecondLine(true, false, L"R&D\r\n{0}", L"1\t2"), L"R&D\\r\\n{0}  \u2022  1\\t2");
}

TEST(WizardFlowRules, TitlesNameTheProgramOrCountThem) {
    EXPECT_EQ(WizardFlow::ProgramsTitle({L"Editor & Co {0}"}), L"Editor & Co {0}");
    EXPECT_EQ(WizardFlow::ProgramsTitle({L"A", L"B", L"C"}), L"3 programs");
    EXPECT_EQ(WizardFlow::WindowTitle(L"Editor"), L"Uninstall \u2014 Editor");
    EXPECT_EQ(WizardFlow::QueueStatusSpoken(L"Editor & Co {0}", L"Uninstalled"), L"Editor & Co {0}: Uninstalled");
    L::Vi = true;
    EXPECT_EQ(WizardFlow::ProgramsTitle({L"A", L"B", L"C"}), L"3 ch\u01b0\u01a1ng tr\u00ecnh");
    L::Vi = false;
}

TEST(WizardFlowRules, ShortKeepsLogLinesOnOneLineAndCutsLongOnes) {
    EXPECT_EQ(WizardFlow::Short(std::nullopt), L"");
    EXPECT_EQ(WizardFlow::Short(L"first\r\nsecond"), L"first  second");
    const std::wstring exact(WizardFlow::MaxLogText, L'e');
    EXPECT_EQ(WizardFlow::Short(exact), exact);
    const std::wstring longText = L"line one\r\n" + std::wstring(300, L'x');
    EXPECT_EQ(WizardFlow::Short(longText), longText.substr(0, 220) + L"...");

    const WizardLine failed = WizardFlow::RestorePointLine(L"Checkpoint-Computer: " + std::wstring(400, L'z'));
    EXPECT_EQ(failed.colour, Colors::Warn);
    EXPECT_EQ(failed.text, L"Restore point not created (System Protection may be off): " +
                               (L"Checkpoint-Computer: " + std::wstring(199, L'z')) + L"...");
    const WizardLine created = WizardFlow::RestorePointLine(std::nullopt);
    EXPECT_EQ(created.text, L"Restore point created.");
    EXPECT_EQ(created.colour, Colors::Success);
}

struct FakeLeftover {
    int id;
    bool Certain;
    bool Selected;
};

TEST(WizardFlowReview, SelectionAndTheWeakMatchQuestion) {
    const std::vector<FakeLeftover> items = {{1, true, true}, {2, false, false}, {3, true, false}, {4, false, true}};
    EXPECT_EQ(WizardFlow::ReviewSummary(items.size(), WizardFlow::SelectedItems(items).size()),
              L"4 leftovers found \u2014 2 selected");
    const auto selected = WizardFlow::SelectedItems(items);
    ASSERT_EQ(selected.size(), 2u);
    EXPECT_EQ(selected[0].id, 1);
    EXPECT_EQ(selected[1].id, 4);
    EXPECT_TRUE(WizardFlow::NeedsWeakConfirm(selected));
    EXPECT_FALSE(WizardFlow::NeedsWeakConfirm(std::vector<FakeLeftover>{{1, true, true}}));
    EXPECT_FALSE(WizardFlow::NeedsWeakConfirm(std::vector<FakeLeftover>{}));
}

TEST(WizardFlowResult, FiftyErrorsListTheFirstFortyAndCountAll) {
    Core::CleanReport report;
    for (int i = 0; i < 50; ++i)
        report.Errors.push_back(L"File C:\\x" + std::to_wstring(i) + L" \u2014 Access is denied.");
    report.Removed = 3;
    report.Scheduled = 1;
    report.ClosedProcesses = {L"app.exe (12)", L"tray.exe (40)", L"app.exe (12)"};
    report.BackupFolder = L"C:\\ProgramData\\Vantorel\\Backups\\2026-12-17 Editor";
    const WizardResult result = WizardFlow::Compose(report);
    EXPECT_FALSE(result.clean);
    EXPECT_EQ(result.headline, L"Done, with some items that could not be removed.");
    EXPECT_EQ(result.counts, L"Removed: 3   \u2022   At next restart: 1   \u2022   Failed: 50");
    ASSERT_EQ(result.errors.size(), 40u);
    EXPECT_EQ(result.errors.front(), L"\u2717 File C:\\x0 \u2014 Access is denied.");
    EXPECT_EQ(result.errors.back(), L"\u2717 File C:\\x39 \u2014 Access is denied.");
    // The same process closed for two locks is named once.
    EXPECT_EQ(result.closed, L"Closed: app.exe (12), tray.exe (40)");
    EXPECT_TRUE(result.scheduled);
    EXPECT_EQ(result.backup, L"Backup: C:\\ProgramData\\Vantorel\\Backups\\2026-12-17 Editor");
}

TEST(WizardFlowResult, GoneItemsPermanentDeletionsAndQueueNotesAreSaid) {
    Core::CleanReport report;
    report.Removed = 2;
    report.AlreadyGone = 1;
    report.NotRecycled = {L"C:\\Program Files\\Editor\\big.dat", L"C:\\x\r\ny"};
    report.BackupFolder = L"C:\\b";
    const WizardResult result = WizardFlow::Compose(report, {L"Stopped before their uninstaller ran, not scanned: B"});
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.headline, L"Done. The leftovers of the scanned programs are removed.");
    EXPECT_EQ(result.counts, L"Removed: 2   \u2022   At next restart: 0   \u2022   Failed: 0");
    EXPECT_EQ(result.alreadyGone, L"Already gone before the deletion: 1");
    EXPECT_EQ(result.notRecycled, L"2 items could not go to the Recycle Bin and were deleted permanently:");
    EXPECT_EQ(result.notRecycledItems,
              (std::vector<std::wstring>{L"C:\\Program Files\\Editor\\big.dat", L"C:\\x\\r\\ny"}));
    EXPECT_EQ(result.queueNotes, std::vector<std::wstring>{L"Stopped before their uninstaller ran, not scanned: B"});
    L::Vi = true;
    EXPECT_EQ(WizardFlow::Compose(report).alreadyGone, L"\u0110\u00e3 kh\u00f4ng c\u00f2n tr\u01b0\u1edbc khi x\u00f3a: 1");
    L::Vi = false;
}

TEST(WizardFlowResult, ACleanRunHasNoCloseLineAndNoRestartOffer) {
    Core::CleanReport report;
    report.Removed = 7;
    report.BackupFolder = L"C:\\b";
    const WizardResult result = WizardFlow::Compose(report);
    EXPECT_TRUE(result.clean);
    EXPECT_EQ(result.headline, L"Done. The program and its leftovers are removed.");
    EXPECT_EQ(result.counts, L"Removed: 7   \u2022   At next restart: 0   \u2022   Failed: 0");
    EXPECT_TRUE(result.closed.empty());
    EXPECT_TRUE(result.errors.empty());
    EXPECT_TRUE(result.alreadyGone.empty());
    EXPECT_TRUE(result.notRecycled.empty());
    EXPECT_FALSE(result.scheduled);
}

}  // namespace
}  // namespace Vantorel::Ui
