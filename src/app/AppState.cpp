#include "app/AppState.h"

#include "core/base/AppLog.h"
#include "core/base/Settings.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramInventory.h"
#include "ui/runtime/SharedOp.h"
#include "ui/runtime/Worker.h"

#include <exception>

namespace Vantorel {
namespace {

struct ListSettings {
    bool showSystem = false, showUpdates = false;
    bool operator==(const ListSettings&) const = default;
};

ListSettings CurrentListSettings() { return {Core::Settings::ShowSystem.load(), Core::Settings::ShowUpdates.load()}; }

struct State {
    AppState::Snapshot programs = std::make_shared<const Core::ProgramList>();
    Core::Event<> changed;
    Ui::SharedOp loads;
    ListSettings loadingWith;
    bool loadAgain = false;
};

// Never destroyed: a load may still be running when the process ends.
State& Shared() {
    static State* state = new State();
    return *state;
}

std::wstring MessageOf(const std::exception_ptr& error) {
    try {
        std::rethrow_exception(error);
    } catch (const std::exception& e) {
        return Core::Text::FromUtf8(e.what());
    } catch (...) {
        return L"Unknown error.";
    }
}

Ui::Task<> LoadOnce(ListSettings settings) {
    std::exception_ptr failure;
    try {
        Core::ProgramList list = co_await Ui::Worker([&] {
            return AppState::Inventory ? AppState::Inventory(settings.showSystem, settings.showUpdates)
                                       : Core::ProgramInventory::Load(settings.showSystem, settings.showUpdates);
        });
        Shared().programs = std::make_shared<const Core::ProgramList>(std::move(list));
    } catch (...) {
        failure = std::current_exception();
    }
    if (failure) {
        Core::AppLog::Write(L"Program list failed: " + MessageOf(failure));
        co_return;
    }
    // A handler that throws reaches the UI error funnel; the others still run.
    Shared().changed.Raise();
}

// Loads until a load ran with the settings that hold now.
Ui::Task<> LoadUntilCurrent() {
    State& state = Shared();
    do {
        state.loadAgain = false;
        state.loadingWith = CurrentListSettings();
        co_await LoadOnce(state.loadingWith);
    } while (state.loadAgain);
}

}  // namespace

AppState::Snapshot AppState::Programs() { return Shared().programs; }

Core::Subscription AppState::OnProgramsChanged(std::function<void()> handler) {
    return Shared().changed.Subscribe([handler = std::move(handler)] { handler(); });
}

bool AppState::Loading() { return Shared().loads.Running(); }

Ui::Task<> AppState::ReloadAsync() {
    State& state = Shared();
    if (state.loads.Running() && !(CurrentListSettings() == state.loadingWith)) state.loadAgain = true;
    co_await state.loads.Share([&] { return LoadUntilCurrent(); });
}

}  // namespace Vantorel
