#include "support/UiWatchdog.h"

#include <cstdio>

namespace Vantorel::Fixture {

UiWatchdog::UiWatchdog(HWND window, std::chrono::milliseconds limit)
    : stop_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      done_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)),
      probe_([this, window, limit] {
          Probe(window, limit);
          ::SetEvent(done_);
      }) {}

UiWatchdog::~UiWatchdog() {
    ::SetEvent(stop_);
    // The probe may be waiting for this thread to answer its message: answer while waiting.
    while (::MsgWaitForMultipleObjects(1, &done_, FALSE, INFINITE, QS_SENDMESSAGE) == WAIT_OBJECT_0 + 1) {
        MSG message{};
        ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
    }
    probe_.join();
    ::CloseHandle(done_);
    ::CloseHandle(stop_);
}

void UiWatchdog::Step(std::string what) {
    const std::lock_guard hold(lock_);
    step_ = std::move(what);
}

void UiWatchdog::Probe(HWND window, std::chrono::milliseconds limit) {
    // A short pause between probes: the window's thread answers a sent message whenever it
    // looks at its queue, which a working test's pump does all the time.
    while (::WaitForSingleObject(stop_, 50) == WAIT_TIMEOUT) {
        DWORD_PTR result = 0;
        const UINT ms = static_cast<UINT>(limit.count());
        if (::SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_NORMAL, ms, &result)) continue;
        const DWORD error = ::GetLastError();
        if (!::IsWindow(window)) return;  // gone: nothing left to watch
        if (error != ERROR_TIMEOUT && error != 0) continue;
        if (::WaitForSingleObject(stop_, 0) == WAIT_OBJECT_0) return;
        std::string step;
        {
            const std::lock_guard hold(lock_);
            step = step_;
        }
        std::fprintf(stderr,
                     "\nUiWatchdog: the window's thread has not answered for %lld s: it hangs%s%s. Ending the test "
                     "program.\n",
                     static_cast<long long>(limit.count() / 1000), step.empty() ? "" : " during: ", step.c_str());
        std::fflush(stderr);
        std::fflush(stdout);
        ::TerminateProcess(::GetCurrentProcess(), 3);
    }
}

}  // namespace Vantorel::Fixture
