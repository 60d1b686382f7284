#pragma once
// The outcome of one uninstaller run, apart from the runner so that code without Windows
// headers (the wizard's queue rules) can read it.

#include <cstdint>
#include <optional>
#include <string>

namespace Vantorel::Core {

enum class RunStatus : int32_t { Finished = 0, NotFound = 1, StartFailed = 2, Cancelled = 3, TimedOut = 4 };

// The outcome of one uninstaller run.
struct RunResult {
    std::optional<std::wstring> Command;  // "\"exe\" args" as started; none when no uninstaller was found
    std::optional<std::wstring> Error;    // for NotFound, StartFailed and TimedOut
    RunStatus Status = RunStatus::Finished;
    int32_t ExitCode = 0;  // the uninstaller's own code when it had exited, else 0
};

}  // namespace Vantorel::Core
