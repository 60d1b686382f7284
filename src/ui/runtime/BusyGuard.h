#pragma once
// BusyGuard: a page's busy flag and the controls that must not be pressed meanwhile, for the
// length of one operation. It sets the flag and disables the controls; on every way out
// (end, exception, cancellation) the flag gets its old value back and the controls are
// enabled again. A page that enables a control only in some states sets that state again
// after the work.
//
//   if (busy_) co_return;                        // native modal loops can re-enter handlers
//   BusyGuard busy(busy_, uninstall_, refresh_);  // anything with SetEnabled(bool); null skipped
//   BusyGuard busy(busy_, setters);               // or std::function<void(bool enabled)> setters
//
// UI thread only. Declare it as a local, never inside a co_await expression.

#include "ui/runtime/Dispatcher.h"

#include <functional>
#include <utility>
#include <vector>

namespace Vantorel::Ui {

template <class C>
concept Enableable = requires(C& control) { control.SetEnabled(false); };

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

private:
    template <class... C>
    static std::vector<Setter> Setters(C*... controls) {
        std::vector<Setter> setters;
        (Add(setters, controls), ...);
        return setters;
    }
    template <class C>
    static void Add(std::vector<Setter>& setters, C* control) {
        if (control) setters.emplace_back([control](bool enabled) { control->SetEnabled(enabled); });
    }

    bool& flag_;
    bool old_;
    std::vector<Setter> setters_;
};

}  // namespace Vantorel::Ui
