#include "support/KillPoint.h"

#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/Patience.h"

#include <gtest/gtest.h>

namespace Vantorel::Fixture {

KillRun RunKillPoint(long step, std::wstring_view arguments) {
    const auto result = Core::Processes::Run(ProgramPath(L"killpoint"), std::to_wstring(step) + L" " + std::wstring(arguments),
                                             PatienceMs(2), false);
    KillRun run{result.ExitCode, {}};
    std::wstring_view output = result.Output;
    while (!output.empty()) {
        const size_t end = output.find(L"\r\n");
        if (end != 0) run.Steps.emplace_back(output.substr(0, end));
        output = end == std::wstring_view::npos ? std::wstring_view() : output.substr(end + 2);
    }
    return run;
}

long KillAtEveryStep(std::wstring_view arguments, const std::function<void()>& prepare,
                     const std::function<void(const KillRun&)>& inspect, long maxSteps) {
    for (long step = 1; step <= maxSteps; ++step) {
        prepare();
        const KillRun run = RunKillPoint(step, arguments);
        if (!run.Killed() && run.ExitCode != 0) {
            ADD_FAILURE() << "killpoint failed at step " << step << " with exit code " << run.ExitCode;
            return step - 1;
        }
        SCOPED_TRACE(run.Killed() ? "killed at step " + std::to_string(step) + " (" + Core::Text::ToUtf8(run.Step()) + ")"
                                  : std::string("finished"));
        inspect(run);
        if (!run.Killed()) return step - 1;
    }
    ADD_FAILURE() << "the operation did not finish within " << maxSteps << " steps";
    return maxSteps;
}

}  // namespace Vantorel::Fixture
