#pragma once
// The kill harness: runs a real operation of the product in the killpoint test program, which
// ends itself with TerminateProcess at a chosen step of it (see tests/programs/killpoint).

#include <functional>
#include <string>
#include <vector>

namespace Vantorel::Fixture {

struct KillRun {
    int ExitCode = -1;  // 77 killed, 0 finished before the step, else failed
    std::vector<std::wstring> Steps;  // the steps it passed, the last one where it was killed
    [[nodiscard]] std::wstring Step() const { return Steps.empty() ? std::wstring() : Steps.back(); }
    [[nodiscard]] bool Killed() const { return ExitCode == 77; }
};

// Runs "killpoint <step> <arguments>".
[[nodiscard]] KillRun RunKillPoint(long step, std::wstring_view arguments);

// Kills the operation at its first step, its second, ... until it finishes: `prepare` sets the
// scene before each run, `inspect` looks at what the run left (the kill's step, or empty once it
// finished). Returns the number of kills; stops early (and fails the test) when a run fails.
long KillAtEveryStep(std::wstring_view arguments, const std::function<void()>& prepare,
                     const std::function<void(const KillRun&)>& inspect, long maxSteps = 400);

}  // namespace Vantorel::Fixture
