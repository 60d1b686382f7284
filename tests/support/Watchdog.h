#pragma once
// Whether a window keeps answering while something slow it asked for is held: a file probe,
// an Installer lookup or a settings write that a test holds at a gate, where Wine cannot make
// a network drive stop answering.
//
//   Fixture::Gate gate;                             // declared before the watchdog
//   seam = [&] { gate.Wait(); return Real(); };
//   Fixture::Watchdog watchdog(window, gate);       // before the action under test
//   Click();                                       // a UI thread that waited would stop here
//   ASSERT_TRUE(PumpUntil([&] { return watchdog.Done(); }));
//   EXPECT_TRUE(watchdog.Answered());
//   ... what the window shows while it waits ...
//   gate.Open();
//
// The watchdog's thread waits until `waiters` threads wait at the gate at once, then sends
// the window WM_NULL with a generous limit: a window whose thread pumps answers at once, one
// whose thread waits at the gate never does. The limit is a safety net sized for a starved
// machine, not a measure of speed. When the window does not answer, the watchdog opens the
// gate itself, so that a test whose own thread was held goes on to fail instead of hanging.
//
// With a worker already held at the gate, a watchdog for 2 waiters catches the UI thread
// joining it during the actions that follow; Finish() tells it they are over (nothing held
// the window when no second waiter came).

#include <windows.h>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>

namespace Vantorel::Fixture {

class Gate {
public:
    Gate() = default;
    // Opens, and lets every waiting thread leave first (a test that failed half-way).
    ~Gate();
    Gate(const Gate&) = delete;
    Gate& operator=(const Gate&) = delete;

    // Holds the calling thread until the gate is open.
    void Wait();
    void Open();
    [[nodiscard]] bool IsOpen() const;
    // Threads waiting at the gate now.
    [[nodiscard]] int Waiting() const;
    // Until `waiters` threads wait at once, the gate opens or `stop` is set (with Poke); false
    // when the safety net ran out first.
    bool WaitUntil(int waiters, const std::atomic<bool>& stop) const;
    // Wakes WaitUntil to look at its stop flag again.
    void Poke() const;

private:
    mutable std::mutex lock_;
    mutable std::condition_variable changed_;
    bool open_ = false;
    int waiting_ = 0;
};

class Watchdog {
public:
    Watchdog(HWND window, Gate& gate, int waiters = 1);
    ~Watchdog();
    Watchdog(const Watchdog&) = delete;
    Watchdog& operator=(const Watchdog&) = delete;

    // The actions under test are over.
    void Finish();
    [[nodiscard]] bool Done() const { return done_; }
    // The window answered while the gate held what it waits for (or nothing held it).
    [[nodiscard]] bool Answered() const { return answered_; }

private:
    Gate& gate_;
    std::atomic<bool> finished_{false}, done_{false}, answered_{false};
    std::thread thread_;
};

}  // namespace Vantorel::Fixture
