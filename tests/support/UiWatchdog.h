#pragma once
// A safety net for tests that could hang the UI thread for good (a loop inside user32 that
// never returns): a probe thread sends WM_NULL to the window again and again, and when the
// window's thread does not answer one within the limit, it says so and ends the test program
// with a failure. Nothing is decided by elapsed time: an answering thread never fails, the
// limit only ends a thread that never answers again, sized for a starved machine.
//
//   Fixture::UiWatchdog watchdog(window.Hwnd());
//   ... keys that must not hang the window ...

#include "support/Patience.h"

#include <windows.h>

#include <chrono>
#include <mutex>
#include <string>
#include <thread>

namespace Vantorel::Fixture {

class UiWatchdog {
public:
    explicit UiWatchdog(HWND window, std::chrono::milliseconds limit = Patience());
    ~UiWatchdog();
    UiWatchdog(const UiWatchdog&) = delete;
    UiWatchdog& operator=(const UiWatchdog&) = delete;

    // What the test is doing now, named in the report when the window stops answering.
    void Step(std::string what);

private:
    void Probe(HWND window, std::chrono::milliseconds limit);

    HANDLE stop_, done_;
    std::mutex lock_;
    std::string step_;
    std::thread probe_;
};

}  // namespace Vantorel::Fixture
