// The dispatcher's host on Windows: a message-only window whose WM_APP runs the queue, and
// the one-shot timers.
#include "ui/runtime/Dispatcher.h"

#include "core/base/AppLog.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <windows.h>

#include <stdexcept>
#include <unordered_map>

namespace Vantorel::Ui {

class DispatcherWindow {
public:
    static constexpr UINT Wake = WM_APP;
    static constexpr const wchar_t* ClassName = L"Vantorel.Dispatcher";

    // UI thread only.
    static inline HWND Window = nullptr;
    static inline std::unordered_map<Dispatcher::TimerId, Dispatcher::Action> Timers;
    static inline Dispatcher::TimerId LastTimer = 0;

    static void Log(const std::wstring& line) noexcept { Core::AppLog::Write(line); }
    static void InstallLog() noexcept { Dispatcher::unhandledLog_ = &Log; }

    static void OnTimer(Dispatcher::TimerId id) {
        ::KillTimer(Window, id);
        auto found = Timers.find(id);
        if (found == Timers.end()) return;  // stopped after its WM_TIMER was already queued
        Dispatcher::Action action = std::move(found->second);
        Timers.erase(found);
        GuardedCall(action);
    }

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        switch (message) {
            case Wake: GuardedCall([] { (void)Dispatcher::RunQueued(); }); return 0;
            case WM_TIMER:
                GuardedCall([&] { OnTimer(static_cast<Dispatcher::TimerId>(wParam)); });
                return 0;
            default: return ::DefWindowProcW(window, message, wParam, lParam);
        }
    }
};

namespace {

std::string Utf8(const std::wstring& text) { return Core::Text::ToUtf8(text); }

// PostMessage fails only when the window is gone or its queue is full; the queue then lets
// the next Post try again.
void AttachWindow(HWND window) {
    Dispatcher::Attach([window] {
        if (!::PostMessageW(window, DispatcherWindow::Wake, 0, 0)) throw std::runtime_error("The UI thread could not be woken.");
    });
}

}  // namespace

void Dispatcher::Init() {
    if (DispatcherWindow::Window) {
        if (!OnUiThread()) throw std::logic_error("The UI dispatcher already belongs to another thread.");
        AttachWindow(DispatcherWindow::Window);  // the window drains again, whoever attached meanwhile
        return;
    }
    const HINSTANCE instance = ::GetModuleHandleW(nullptr);
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = &DispatcherWindow::Proc;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = DispatcherWindow::ClassName;
    if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS)
        throw std::runtime_error("The UI dispatcher's window class could not be registered: " +
                                 Utf8(Core::ErrorMessage(::GetLastError())));
    // A message-only window: never shown, never enumerated, receives posted messages only.
    HWND window = ::CreateWindowExW(0, DispatcherWindow::ClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, instance,
                                    nullptr);
    if (!window)
        throw std::runtime_error("The UI dispatcher's window could not be created: " +
                                 Utf8(Core::ErrorMessage(::GetLastError())));
    DispatcherWindow::Window = window;
    DispatcherWindow::InstallLog();
    AttachWindow(window);
}

Dispatcher::TimerId Dispatcher::StartTimer(unsigned milliseconds, Action action) {
    if (!OnUiThread() || !DispatcherWindow::Window) throw std::logic_error("Timers are started on the UI thread.");
    const TimerId id = ++DispatcherWindow::LastTimer;
    DispatcherWindow::Timers.emplace(id, std::move(action));
    const UINT elapse = milliseconds > USER_TIMER_MAXIMUM ? USER_TIMER_MAXIMUM : milliseconds;
    if (!::SetTimer(DispatcherWindow::Window, id, elapse, nullptr)) {
        const DWORD error = ::GetLastError();
        DispatcherWindow::Timers.erase(id);
        throw std::runtime_error("A UI timer could not be started: " + Utf8(Core::ErrorMessage(error)));
    }
    return id;
}

void Dispatcher::StopTimer(TimerId id) noexcept {
    if (DispatcherWindow::Timers.erase(id)) ::KillTimer(DispatcherWindow::Window, id);
}

}  // namespace Vantorel::Ui
