// An operation's states as its bar shows them, natively under the sanitizers: start,
// progress, Stop, a failure, a stop by the owner, an owner detached while the work runs, and
// a flow of several steps that keeps it busy between its runs.
#include "ui/kit/Operation.h"
#include "ui/layout/Node.h"
#include "ui/runtime/QueueFixture.h"
#include "ui/runtime/Signal.h"

#include <atomic>
#include <chrono>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace Vantorel::Ui {
namespace {

using namespace std::chrono_literals;

class UiOperation : public Fixture::QueueFixture {
protected:
    // Runs the queue until the task is done (the work runs on a real worker).
    template <class T>
    static void Finish(Task<T>& task) {
        ASSERT_TRUE(RunUntil([&] { return task.Done(); }));
    }
};

// A control the operation disables.
struct Switch : Node {
    bool enabled = true;
    void SetEnabled(bool value) { enabled = value; }
};

// What the bar showed at each change.
struct Seen {
    OperationPhase phase;
    std::wstring text;
    bool stopEnabled, progressShown;
    bool progress = false;  // a text screen readers are not told of
    bool operator==(const Seen&) const = default;
};

struct Owner {
    LifeToken attached;
    std::stop_source stop;
    Switch start;
    std::vector<Seen> seen;
    Operation operation{[this] {
                            const OperationState& s = operation.State();
                            seen.push_back({s.phase, s.text, s.StopEnabled(), s.ProgressShown(), s.progress});
                        },
                        OperationTexts(L"Stopping...", L"Stopped")};
    Owner() {
        operation.DisableWhileBusy([this](bool enabled) { start.SetEnabled(enabled); });
    }
};

// What a run does on its worker.
enum class Script { Finish, ReportThenFinish, Throw, ThrowCancelled, WaitForStop };

Task<OperationEnd> RunScript(Owner& owner, Script script, Signal<> reported, std::atomic<bool>& release) {
    const OperationEnd end = co_await owner.operation.Run(
        L"Scanning...", owner.attached.Watched(), owner.stop.get_token(),
        [&](std::stop_token stop, OperationProgress& progress) {
            switch (script) {
                case Script::Finish: return;
                case Script::ReportThenFinish:
                    progress.Report(L"C:\\one");
                    progress.Report(L"C:\\two");
                    reported.Set();
                    while (!release) std::this_thread::sleep_for(1ms);
                    return;
                case Script::Throw: throw std::runtime_error("the disk went away");
                case Script::ThrowCancelled:
                    while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
                    Core::ThrowIfStopped(stop);
                    return;
                case Script::WaitForStop:
                    reported.Set();
                    while (!stop.stop_requested()) std::this_thread::sleep_for(1ms);
                    return;
            }
        });
    co_return end;
}

TEST_F(UiOperation, ATableOfRunsEndsInTheRightStateAndGivesTheControlsBack) {
    struct Case {
        const char* name;
        Script script;
        OperationEnd end;
        Seen last;
    };
    const Case cases[] = {
        {"finished", Script::Finish, OperationEnd::Finished, {OperationPhase::Finished, L"Scanning...", false, false}},
        {"failed", Script::Throw, OperationEnd::Failed, {OperationPhase::Failed, L"the disk went away", false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Owner owner;
        Signal<> reported;
        std::atomic<bool> release{true};
        Task<OperationEnd> run = RunScript(owner, c.script, reported, release);
        EXPECT_TRUE(owner.operation.Busy());
        EXPECT_FALSE(owner.start.enabled);
        ASSERT_FALSE(owner.seen.empty());
        EXPECT_EQ(owner.seen.front(), (Seen{OperationPhase::Running, L"Scanning...", true, true}));
        Finish(run);
        EXPECT_EQ(run.Get(), c.end);
        EXPECT_EQ(owner.seen.back(), c.last);
        EXPECT_FALSE(owner.operation.Busy());
        EXPECT_TRUE(owner.start.enabled);
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(UiOperation, ProgressShowsTheNewestTextWhileRunning) {
    Owner owner;
    Signal<> reported;
    std::atomic<bool> release{false};
    Task<OperationEnd> run = RunScript(owner, Script::ReportThenFinish, reported, release);
    ASSERT_TRUE(RunUntil([&] { return reported.IsSet() && owner.operation.State().text == L"C:\\two"; }));
    release = true;
    Finish(run);
    EXPECT_EQ(run.Get(), OperationEnd::Finished);
    EXPECT_EQ(owner.operation.State().text, L"C:\\two") << "the last progress stays until the page writes its summary";
    // Screen readers are told of the run's start, not of each step of its progress.
    ASSERT_GE(owner.seen.size(), 2u);
    EXPECT_FALSE(owner.seen.front().progress);
    for (size_t i = 1; i < owner.seen.size(); ++i) EXPECT_TRUE(owner.seen[i].progress) << "change " << i;
    // A page's own text while the run goes on is progress too; one after the run is not.
    owner.operation.SetText(L"Scan finished.");
    EXPECT_FALSE(owner.operation.State().progress);
}

TEST_F(UiOperation, StopSaysStoppingUntilTheWorkReturnsAndASecondRunIsRefusedMeanwhile) {
    for (const Script script : {Script::WaitForStop, Script::ThrowCancelled}) {
        Owner owner;
        Signal<> reported;
        std::atomic<bool> release{false};
        Task<OperationEnd> run = RunScript(owner, script, reported, release);
        Task<OperationEnd> second = RunScript(owner, Script::Finish, reported, release);
        RunAll();
        ASSERT_TRUE(second.Done());
        EXPECT_EQ(second.Get(), OperationEnd::Refused);
        owner.operation.Stop();
        EXPECT_EQ(owner.seen.back(), (Seen{OperationPhase::Stopping, L"Stopping...", false, true}));
        owner.operation.Stop();  // a second press changes nothing
        Finish(run);
        EXPECT_EQ(run.Get(), OperationEnd::Stopped);
        EXPECT_EQ(owner.seen.back(), (Seen{OperationPhase::Stopped, L"Stopped", false, false}));
        EXPECT_TRUE(owner.start.enabled);
    }
    EXPECT_TRUE(UiErrors().empty());
}

TEST_F(UiOperation, AnOwnerDetachedWhileTheWorkRunsStopsItAndIsNotWrittenToAfterwards) {
    Owner owner;
    Signal<> reported;
    std::atomic<bool> release{false};
    Task<OperationEnd> run = RunScript(owner, Script::WaitForStop, reported, release);
    ASSERT_TRUE(RunUntil([&] { return reported.IsSet(); }));
    const size_t changes = owner.seen.size();
    owner.attached.End();
    owner.stop.request_stop();  // what Page::Detach does
    Finish(run);
    EXPECT_EQ(run.Get(), OperationEnd::Detached);
    EXPECT_EQ(owner.seen.size(), changes) << "nothing shown for a detached owner";
    EXPECT_FALSE(owner.operation.Busy());
    EXPECT_TRUE(UiErrors().empty());
}

// A flow (a question, a run, the wizard, the last error) is one operation to the user: busy
// from its start to its end, its controls told once each way and told after Busy() changed,
// a second flow refused while it lasts, its own runs not.
TEST_F(UiOperation, AFlowKeepsTheOperationBusyBetweenItsRunsAndRefusesASecondOne) {
    Owner owner;
    Switch list;  // a node, held by its watch
    owner.operation.DisableWhileBusy(&list);
    std::vector<std::pair<bool, bool>> told;  // (enabled, busy when told)
    owner.operation.DisableWhileBusy([&](bool enabled) { told.emplace_back(enabled, owner.operation.Busy()); });
    Signal<> reported;
    std::atomic<bool> release{true};
    {
        std::optional<OperationFlow> flow = owner.operation.Begin();
        ASSERT_TRUE(flow);
        EXPECT_TRUE(owner.operation.Busy());
        EXPECT_FALSE(owner.start.enabled);
        EXPECT_FALSE(list.enabled);
        EXPECT_TRUE(owner.seen.empty()) << "a flow alone shows nothing: no run, no Stop";
        EXPECT_FALSE(owner.operation.Begin()) << "a second press";

        for (int step = 0; step < 2; ++step) {
            SCOPED_TRACE(step);
            Task<OperationEnd> run = RunScript(owner, Script::Finish, reported, release);
            Finish(run);
            EXPECT_EQ(run.Get(), OperationEnd::Finished) << "the flow's own run";
            EXPECT_TRUE(owner.operation.Busy()) << "between the flow's steps";
            EXPECT_FALSE(owner.start.enabled);
        }
        const std::optional<OperationFlow> moved = std::move(flow);
        EXPECT_TRUE(owner.operation.Busy());
    }
    EXPECT_FALSE(owner.operation.Busy());
    EXPECT_TRUE(owner.start.enabled);
    EXPECT_TRUE(list.enabled);
    EXPECT_EQ(told, (std::vector<std::pair<bool, bool>>{{false, true}, {true, false}})) << "once each way";

    // A run alone is a flow of its own: no flow starts meanwhile.
    release = false;
    Task<OperationEnd> run = RunScript(owner, Script::ReportThenFinish, reported, release);
    EXPECT_FALSE(owner.operation.Begin());
    release = true;
    Finish(run);
    EXPECT_TRUE(owner.operation.Begin()) << "and it ends at once, unused";
    EXPECT_FALSE(owner.operation.Busy());
    EXPECT_TRUE(UiErrors().empty());
}

}  // namespace
}  // namespace Vantorel::Ui
