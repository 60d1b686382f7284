#pragma once
// BusyGuard: a busy flag and the controls that must not be pressed meanwhile, for the length
// of one operation (a page's `Operation`, ui/kit/Operation.h, keeps one from its first hold
// to its last). It sets the flag and disables the controls; on every way out (end,
// exception, cancellation) the flag gets its old value back and the controls are enabled
// again. A page that enables a control only in some states sets that state again after the
// work.
//
//   if (busy_) co_return;                        // native modal loops can re-enter handlers
//   BusyGuard busy(busy_, uninstall_, refresh_);  // controls (nodes); null skipped
//   BusyGuard busy(busy_, setters);               // or std::function<void(bool enabled)> setters
//
// A control disabled with the keyboard focus hands it on to a usable control and gets it
// back at the end (ControlNode::SetEnabled), so a keyboard user can go on while it is busy.
//
// A control is held by a watch, never by a bare pointer: a page replaced while the work
// ran takes its tree with it, and the guard then leaves the destroyed controls alone. The
// flag is the page's own member: the coroutine keeps its page alive (docs/ui-runtime.md,
// "Who owns what across an await").
//
// UI thread only. Declare it as a local, never inside a co_await expression.

#include "ui/runtime/Dispatcher.h"
#include "ui/runtime/LifeToken.h"

#include <concepts>
#include <functional>
#include <utility>
#include <vector>

namespace Vantorel::Ui {

// A control the guard can hold: it can be disabled, and it says when it is gone.
template <class C>
concept Enableable = requires(C& control, const C& constControl) {
    control.SetEnabled(false);
    { constControl.Watched() } -> std::same_as<LifeToken::Watch>;
};

class BusyGuard {
public:
    using Setter = std::function<void(bool enabled)>;

    BusyGuard(bool& flag, std::vector<Setter> setters) : flag_(flag), old_(flag), setters_(std::move(setters)) {
        flag_ = true;
        for (auto& set : setters_)
            if (set) set(false);
    }

    template <Enableable... C>
    explicit BusyGuard(bool& flag, C*... controls) : BusyGuard(flag, Setters(controls...)) {}

    ~BusyGuard() {
        flag_ = old_;
        for (auto& set : setters_)
            if (set) GuardedCall([&] { set(true); });
    }

    BusyGuard(const BusyGuard&) = delete;
    BusyGuard& operator=(const BusyGuard&) = delete;

    // The setter of a control held by its watch; none for a null control.
    template <Enableable C>
    [[nodiscard]] static Setter Enabling(C* control) {
        if (!control) return nullptr;
        return [control, alive = control->Watched()](bool enabled) {
            if (alive) control->SetEnabled(enabled);
        };
    }

private:
    template <class... C>
    static std::vector<Setter> Setters(C*... controls) {
        std::vector<Setter> setters;
        (setters.push_back(Enabling(controls)), ...);
        return setters;
    }

    bool& flag_;
    bool old_;
    std::vector<Setter> setters_;
};

}  // namespace Vantorel::Ui
