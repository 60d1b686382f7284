#pragma once
// One long operation of a page (a scan, a clean-up, a removal), free of windows: its state
// for the operation bar (OperationBar.h shows it), its Stop, the busy flag and the controls
// it disables, and the run itself as one awaited call:
//
//   std::vector<Item> found;
//   const OperationEnd end = co_await operation.Run(L::T(L"Scanning..."), AttachedWatch(), StopToken(),
//       [&](std::stop_token stop, OperationProgress& progress) { found = Scan(stop, progress); });
//   if (end != OperationEnd::Finished) co_return;      // stopped, failed (its text shown) or detached
//
// The work runs on a worker; `progress.Report(text)` from there reaches the status text
// through a latest-value slot (the newest text wins). It stops when the user presses Stop or
// the owner's stop token stops (the page is detached); a work that throws `Cancelled` counts
// as stopped. After the work, a detached owner (`owner` watch ended) gets `Detached` and
// nothing of the operation is touched on its behalf again.
//
// An operation the user sees as one may take several steps: a question, runs, the uninstall
// wizard, the last error. A flow keeps it busy from the first step to the last, so its
// controls stay disabled and a second press is refused until the flow ends:
//
//   const std::optional<OperationFlow> flow = operation.Begin();
//   if (!flow) co_return;                              // busy: a second press
//   const bool go = co_await Kit::Confirm(...);
//   if (!go || !page) co_return;
//   const OperationEnd end = co_await operation.Run(...);  // the flow's steps run as usual
//
// The owner (a page member) must outlive the run: the page coroutine that awaits it holds
// the page (Page.h, Hold()). UI thread only, except OperationProgress::Report.

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <stop_token>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "core/support/Cancel.h"
#include "core/support/ExceptionText.h"
#include "ui/runtime/BusyGuard.h"
#include "ui/runtime/LatestSlot.h"
#include "ui/runtime/LifeToken.h"
#include "ui/runtime/Task.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {

enum class OperationPhase : unsigned char { Idle, Running, Stopping, Finished, Stopped, Failed };
enum class OperationEnd : unsigned char { Finished, Stopped, Failed, Detached, Refused };

// What the bar shows; a pure function of the calls below (tests check it as a table).
struct OperationState {
    OperationPhase phase = OperationPhase::Idle;
    std::wstring text;  // the status line
    // The text follows the running work (its progress, or a text set while it runs): read
    // when a screen reader asks, never told at each step. The run's first text, its end and
    // the texts set outside a run are told.
    bool progress = false;
    [[nodiscard]] bool Busy() const noexcept {
        return phase == OperationPhase::Running || phase == OperationPhase::Stopping;
    }
    [[nodiscard]] bool ProgressShown() const noexcept { return Busy(); }
    [[nodiscard]] bool StopShown() const noexcept { return Busy(); }
    [[nodiscard]] bool StopEnabled() const noexcept { return phase == OperationPhase::Running; }
};

// The worker's side: reports the newest progress text. Any thread.
class OperationProgress {
public:
    explicit OperationProgress(std::function<void(std::wstring)> report) : report_(std::move(report)) {}
    void Report(std::wstring text) const { report_(std::move(text)); }

private:
    std::function<void(std::wstring)> report_;
};

// The texts an operation writes itself, translated by its owner.
struct OperationTexts {
    OperationTexts(std::wstring stopping, std::wstring stopped)
        : stopping(std::move(stopping)), stopped(std::move(stopped)) {}
    std::wstring stopping, stopped;
};

class Operation;

// One flow of an operation (Operation::Begin): the operation is busy until it ends. A local
// of the page coroutine that runs the flow.
class OperationFlow {
public:
    OperationFlow(OperationFlow&& other) noexcept : operation_(std::exchange(other.operation_, nullptr)) {}
    OperationFlow& operator=(OperationFlow&&) = delete;
    ~OperationFlow();

private:
    friend class Operation;
    explicit OperationFlow(Operation& operation) noexcept : operation_(&operation) {}
    Operation* operation_;
};

class Operation {
public:
    // changed: runs on the UI thread after every change of State().
    Operation(std::function<void()> changed, OperationTexts texts)
        : changed_(std::move(changed)), texts_(std::move(texts)) {}
    // An operation that no bar shows (the page's own lines say what it does; nothing shows a
    // Stop button): it disables its controls and refuses a second press.
    Operation() : Operation(nullptr, OperationTexts(std::wstring(), std::wstring())) {}
    Operation(const Operation&) = delete;
    Operation& operator=(const Operation&) = delete;

    [[nodiscard]] const OperationState& State() const noexcept { return state_; }
    // A run or a flow holds the operation.
    [[nodiscard]] bool Busy() const noexcept { return busy_; }
    // What the last run's work threw (not Cancelled), also when it ended Detached; else null.
    [[nodiscard]] const std::exception_ptr& Failure() const noexcept { return failure_; }

    // Controls disabled while the operation is busy: setters, or nodes (the bar adds its own
    // nodes with their keyboard focus going to its Stop button).
    void DisableWhileBusy(BusyGuard::Setter setter) { disable_.push_back(std::move(setter)); }
    template <Enableable... C>
    void DisableWhileBusy(C*... controls) {
        (DisableWhileBusy(BusyGuard::Enabling(controls)), ...);
    }

    // A flow of several steps, busy until the flow ends; nothing while the operation is busy.
    [[nodiscard]] std::optional<OperationFlow> Begin() {
        if (Busy()) return std::nullopt;
        Take();
        return OperationFlow(*this);
    }

    // The Stop button: the running work's token stops; the bar says so until the work returns.
    void Stop() {
        if (state_.phase != OperationPhase::Running) return;
        stop_.request_stop();
        Set(OperationPhase::Stopping, texts_.stopping);
    }

    // A status text outside a run (a summary after it, "Ready" before); during a run, a
    // progress text of the page's own.
    void SetText(std::wstring text) {
        Set(state_.Busy() ? state_.phase : OperationPhase::Idle, std::move(text), state_.Busy());
    }

    // Runs work(std::stop_token, OperationProgress&) on a worker. Refused (at once, touching
    // nothing) while another run runs; a flow between its steps does not refuse it (it is the
    // flow's next step), so a handler that starts a run checks Busy() first. F must capture by
    // reference (docs/ui-runtime.md).
    template <class F>
    [[nodiscard]] Task<OperationEnd> Run(std::wstring text, LifeToken::Watch owner, std::stop_token ownerStop, F work) {
        static_assert(std::is_trivially_destructible_v<F>, "Operation::Run: capture by reference ([&])");
        if (running_) co_return OperationEnd::Refused;
        stop_ = std::stop_source();
        // Running first, so the Stop button is there for the keyboard focus of a control the
        // run disables.
        Set(OperationPhase::Running, std::move(text));
        RunHold running(*this);
        const std::stop_token token = stop_.get_token();
        // The owner's end stops the work too.
        std::stop_callback ownerStopped(ownerStop, [source = stop_]() mutable { source.request_stop(); });
        LatestSlot<std::wstring> slot([this, alive = owner](std::wstring progress) {
            if (alive && state_.phase == OperationPhase::Running) Set(OperationPhase::Running, std::move(progress), true);
        });
        OperationProgress progress([&slot](std::wstring t) { slot.Publish(std::move(t)); });
        failure_ = nullptr;
        bool cancelled = false;
        try {
            co_await Worker([&] { work(token, progress); });
        } catch (const Cancelled&) {
            cancelled = true;
        } catch (...) {
            failure_ = std::current_exception();
        }
        if (!owner) co_return OperationEnd::Detached;
        if (failure_) {
            Set(OperationPhase::Failed, Core::ExceptionMessage(failure_));
            co_return OperationEnd::Failed;
        }
        if (cancelled || token.stop_requested()) {
            Set(OperationPhase::Stopped, texts_.stopped);
            co_return OperationEnd::Stopped;
        }
        Set(OperationPhase::Finished, state_.text, state_.progress);
        co_return OperationEnd::Finished;
    }

private:
    friend class OperationFlow;

    // A run's hold: one hold of the operation, and no second run meanwhile.
    class RunHold {
    public:
        explicit RunHold(Operation& operation) : operation_(operation) {
            operation_.running_ = true;
            operation_.Take();
        }
        ~RunHold() {
            operation_.running_ = false;
            operation_.Release();
        }
        RunHold(const RunHold&) = delete;
        RunHold& operator=(const RunHold&) = delete;

    private:
        Operation& operation_;
    };

    // The first hold disables the controls (a guard over them), the last one's end enables
    // those still there: Busy() already says so when they are told.
    void Take() {
        if (holds_++ == 0) guard_.emplace(busy_, disable_);
    }
    void Release() noexcept {
        if (--holds_ == 0) guard_.reset();
    }

    void Set(OperationPhase phase, std::wstring text, bool progress = false) {
        state_.phase = phase;
        state_.text = std::move(text);
        state_.progress = progress;
        if (changed_) changed_();
    }

    std::function<void()> changed_;
    OperationTexts texts_;
    OperationState state_;
    std::stop_source stop_;
    std::exception_ptr failure_;
    int holds_ = 0;         // the runs and flows under way
    bool running_ = false;  // a run's work is under way
    std::vector<BusyGuard::Setter> disable_;
    bool busy_ = false;     // set by the guard from the first hold to the last one's end
    std::optional<BusyGuard> guard_;
};

inline OperationFlow::~OperationFlow() {
    if (operation_) operation_->Release();
}

}  // namespace Vantorel::Ui
