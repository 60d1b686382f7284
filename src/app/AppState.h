#pragma once
// The one list of installed programs that the pages show and act on. A load runs the
// inventory on a worker and publishes the result on the UI thread; at most one load runs at
// a time and callers that arrive meanwhile share it.
//
//   sub_ = AppState::OnProgramsChanged([this] { Show(*AppState::Programs()); });
//   co_await AppState::ReloadAsync();
//
// UI thread only (Programs() hands out a snapshot that any thread may then read).

#include <functional>
#include <memory>

#include "core/support/Event.h"
#include "core/uninstall/ProgramEntry.h"
#include "ui/runtime/Task.h"

namespace Vantorel {

class AppState {
public:
    using Snapshot = std::shared_ptr<const Core::ProgramList>;

    // The last list that loaded (empty until the first load ends). Each load replaces it as a
    // whole and never edits it, so a worker may keep and read the snapshot it was given.
    [[nodiscard]] static Snapshot Programs();

    // Called on the UI thread after each new list is in place, in subscription order. The
    // subscription ends with the returned token: a page the window let go stops hearing.
    [[nodiscard]] static Core::Subscription OnProgramsChanged(std::function<void()> handler);

    // Loads the list again; finishes when the list is in place or the load failed (a failure
    // is logged as "Program list failed: …" and leaves the list and the event alone). A call
    // during a load shares it; when the list settings (system components, updates) changed
    // since that load began, one more load follows it and the call finishes after that one.
    [[nodiscard]] static Ui::Task<> ReloadAsync();
    [[nodiscard]] static bool Loading();

    // What a load runs on its worker: the installed-program inventory, or what a test puts here.
    static inline std::function<Core::ProgramList(bool showSystem, bool showUpdates)> Inventory;
};

}  // namespace Vantorel
