#include "support/Pump.h"

#include <windows.h>

#include "ui/windows/MessageLoop.h"

#include <algorithm>

namespace Vantorel::Fixture {
namespace {

// The program's own loop step: window keys, the dialog manager, then dispatch.
void DispatchAll() {
    MSG message{};
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Ui::ProcessMessage(message);
}

// Runs messages until done() or until the time has passed; false for the latter.
bool Pump(const std::function<bool()>& done, std::chrono::milliseconds time) {
    const auto end = std::chrono::steady_clock::now() + time;
    for (;;) {
        DispatchAll();
        if (done()) return true;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        // Short slices: the condition may be set by another thread without any message.
        const DWORD slice = static_cast<DWORD>(std::min<long long>(left.count(), 5));
        ::MsgWaitForMultipleObjectsEx(0, nullptr, slice, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    }
}

}  // namespace

bool PumpUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, std::source_location where) {
    if (Pump(done, limit)) return true;
    ReportGaveUp(where, limit);
    return false;
}

void PumpFor(std::chrono::milliseconds time) { (void)Pump([] { return false; }, time); }

void PumpPending() { DispatchAll(); }

}  // namespace Vantorel::Fixture
