#pragma once
// Whether a window keeps answering while something slow it asked for is held: a file probe,
// an Installer lookup or a settings write that a test holds at a gate, where Wine cannot make
// a network drive stop answering.
//
//   Fixture::Gate gate;
//   seam = [&] { gate.Wait(); return Real(); };
//   Fixture::Watchdog watchdog(window, gate);       // before the action under test
//   Click();                                       // a UI thread that waited would stop here
//   ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
//   EXPECT_TRUE(watchdog.Answered());
//   ... what the window shows while it waits ...
//   gate.Open();
//
// The watchdog's thread waits until something waits at the gate, then sends the window
// WM_NULL with a generous limit: a window whose thread pumps answers at once, one whose thread
// waits never does. The limit is a safety net sized for a starved machine, not a measure of
// speed. When the window does not answer, the watchdog opens the gate itself, so that a test
// whose own thread was held goes on to fail instead of hanging.

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vantorel::Fixture {

class Gate {
public:
    // Holds the calling thread until the gate is open.
    void Wait();
    void Open();
    // Someone waits, or waited, at the gate.
    [[nodiscard]] bool Reached() const;
    [[nodiscard]] bool IsOpen() const;
    // Until someone waits at it (or it is open); false when the safety net ran out first.
    bool WaitReached() const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool open_ = false;
    int reached_ = 0;
};

class Watchdog {
public:
    Watchdog(HWND window, Gate& gate);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    [[nodiscard]] bool Done() const { return done_; }
    // The window answered while the gate held what it waits for.
    [[nodiscard]] bool Answered() const { return answered_; }

private:
    std::atomic<bool> done_{false}, answered_{false};
    std::thread thread_;
};

}  // namespace Vantorel::Fixture
