#include "ui/runtime/Dispatcher.h"

#include "core/AppLog.h"
#include "core/support/ExceptionText.h"
#include "core/support/Text.h"
#include "core/WinError.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <unordered_map>

namespace Vantorel::Ui {
namespace {

constexpr UINT kWake = WM_APP;
constexpr const wchar_t* kClassName = L"Vantorel.Dispatcher";

struct State {
    std::mutex Mutex;
    std::deque<Dispatcher::Action> Queue;  // under Mutex
    bool WakePending = false;              // under Mutex: a WM_APP is on its way
    HWND Window = nullptr;                 // written once by Init, under Mutex
    std::atomic<DWORD> UiThread{0};

    // UI thread only.
    std::deque<Dispatcher::Action> Batch;
    std::unordered_map<Dispatcher::TimerId, Dispatcher::Action> Timers;
    Dispatcher::TimerId LastTimer = 0;

    std::atomic<std::uint64_t> Posted{0}, Wakes{0};
};

// Never destroyed: workers may still post while the process exits after the main window closed.
State& S() {
    static State* state = new State;
    return *state;
}

void SendWake(HWND window) {
    State& s = S();
    if (::PostMessageW(window, kWake, 0, 0)) {
        ++s.Wakes;
        return;
    }
    // Let the next Post try again rather than leave the queue waiting for a wake that never comes.
    std::lock_guard lock(s.Mutex);
    s.WakePending = false;
}

// Runs what was queued when the wake arrived. A native modal loop inside an action (a message
// box, a menu, a window move) can drain again; it continues the same batch, so actions still
// start in the order posted. Actions posted meanwhile wait for the next wake, so input and
// painting are never starved by an action that posts itself again.
void Drain() {
    State& s = S();
    {
        std::lock_guard lock(s.Mutex);
        s.WakePending = false;
        if (s.Batch.empty()) {
            s.Batch.swap(s.Queue);
        } else {
            for (auto& action : s.Queue) s.Batch.push_back(std::move(action));
            s.Queue.clear();
        }
    }
    while (!s.Batch.empty()) {
        Dispatcher::Action action = std::move(s.Batch.front());
        s.Batch.pop_front();
        GuardedCall(action);
    }
}

void OnTimer(Dispatcher::TimerId id) {
    State& s = S();
    ::KillTimer(s.Window, id);
    auto found = s.Timers.find(id);
    if (found == s.Timers.end()) return;  // stopped after its WM_TIMER was already queued
    Dispatcher::Action action = std::move(found->second);
    s.Timers.erase(found);
    GuardedCall(action);
}

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case kWake:
        GuardedCall(Drain);
        return 0;
    case WM_TIMER:
        GuardedCall([&] { OnTimer(static_cast<Dispatcher::TimerId>(wParam)); });
        return 0;
    default:
        return ::DefWindowProcW(window, message, wParam, lParam);
    }
}

std::string Utf8(const std::wstring& text) { return Core::Text::ToUtf8(text); }

}  // namespace

void Dispatcher::Init() {
    State& s = S();
    const DWORD thread = ::GetCurrentThreadId();
    if (s.Window) {
        if (s.UiThread == thread) return;
        throw std::logic_error("The UI dispatcher already belongs to another thread.");
    }
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = WindowProc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = kClassName;
    if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The UI dispatcher's window class could not be registered: " +
                                 Utf8(Core::ErrorMessage(::GetLastError())));
    // A message-only window: never shown, never enumerated, receives posted messages only.
    HWND window = ::CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance, nullptr);
    if (!window)
        throw std::runtime_error("The UI dispatcher's window could not be created: " +
                                 Utf8(Core::ErrorMessage(::GetLastError())));
    s.UiThread = thread;
    bool wake = false;
    {
        std::lock_guard lock(s.Mutex);
        s.Window = window;
        wake = !s.Queue.empty();
        s.WakePending = wake;
    }
    if (wake) SendWake(window);
}

bool Dispatcher::OnUiThread() noexcept { return S().UiThread == ::GetCurrentThreadId(); }

void Dispatcher::Post(Action action) {
    State& s = S();
    HWND wake = nullptr;
    {
        std::lock_guard lock(s.Mutex);
        s.Queue.push_back(std::move(action));
        ++s.Posted;
        if (!s.WakePending && s.Window) {
            s.WakePending = true;
            wake = s.Window;
        }
    }
    if (wake) SendWake(wake);
}

void Dispatcher::Ui(Action action) {
    if (OnUiThread()) action();
    else Post(std::move(action));
}

Dispatcher::TimerId Dispatcher::StartTimer(unsigned milliseconds, Action action) {
    if (!OnUiThread()) throw std::logic_error("Timers are started on the UI thread.");
    State& s = S();
    const TimerId id = ++s.LastTimer;
    s.Timers.emplace(id, std::move(action));
    const UINT elapse = milliseconds > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : milliseconds;
    if (!::SetTimer(s.Window, id, elapse, nullptr)) {
        const DWORD error = ::GetLastError();
        s.Timers.erase(id);
        throw std::runtime_error("A UI timer could not be started: " + Utf8(Core::ErrorMessage(error)));
    }
    return id;
}

void Dispatcher::StopTimer(TimerId id) noexcept {
    State& s = S();
    if (s.Timers.erase(id)) ::KillTimer(s.Window, id);
}

void Dispatcher::ReportUiError(std::exception_ptr error) noexcept {
    try {
        if (OnUiError) {
            OnUiError(error);
            return;
        }
    } catch (...) {
        error = std::current_exception();  // the funnel itself failed: log that instead
    }
    Core::AppLog::Write(L"UI error: " + Core::ExceptionText(error));
}

void Dispatcher::ReportBackgroundError(std::exception_ptr error) noexcept {
    try {
        if (OnBackgroundError) {
            OnBackgroundError(error);
            return;
        }
    } catch (...) {
        error = std::current_exception();
    }
    Core::AppLog::Write(L"Background error: " + Core::ExceptionText(error));
}

Dispatcher::Counters Dispatcher::Stats() noexcept {
    State& s = S();
    return Counters{s.Posted.load(), s.Wakes.load()};
}

}  // namespace Vantorel::Ui
