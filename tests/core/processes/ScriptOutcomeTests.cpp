#include "core/processes/ScriptOutcome.h"

#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

constexpr ScriptOutcome::Check kCheck{L"Do-Thing", L"the thing", L"Vantorel: thing done", 60'000};

TEST(ScriptOutcome, SuccessOnlyWithTheMarkerLastAndExitCodeZero) {
    const std::wstring marker(kCheck.Marker);
    const struct {
        std::wstring Output;
        int32_t ExitCode;
        bool TimedOut;
        std::optional<std::wstring> Error;
    } cases[] = {
        {marker + L"\r\n", 0, false, std::nullopt},
        {L"\uFEFF" + marker + L"\r\n\r\n", 0, false, std::nullopt},
        {L"WARNING: something\r\n  " + marker + L"  \r\n", 0, false, std::nullopt},
        {marker, 0, false, std::nullopt},
        // Words that merely look like success.
        {L"OK\r\n", 0, false, L"OK"},
        {L"Do-Thing : Access denied. OK\r\n    + CategoryInfo          : WriteError\r\n", 1, false,
         L"Do-Thing : Access denied. OK\r\n+ CategoryInfo          : WriteError"},
        {L"Do-Thing : cannot find '" + marker + L"'\r\n", 0, false, L"Do-Thing : cannot find '" + marker + L"'"},
        {L"Prefix " + marker + L"\r\n", 0, false, L"Prefix " + marker},
        {marker + L"\r\nTrailing text\r\n", 0, false, marker + L"\r\nTrailing text"},
        // The marker without the exit code, or nothing at all.
        {marker + L"\r\n", 1, false, L"Do-Thing did not confirm the thing (exit code 1)."},
        {L"", 0, false, L"Do-Thing did not confirm the thing (exit code 0)."},
        {L"  \r\n", -1, false, L"Do-Thing did not confirm the thing (exit code -1)."},
        // A time-out, whatever was printed before it.
        {L"", -1, true, L"Do-Thing did not finish within 60 seconds."},
        {marker + L"\r\n", -1, true, L"Do-Thing did not finish within 60 seconds."},
        {L"Working...\r\n", -1, true, L"Do-Thing did not finish within 60 seconds.\r\nWorking..."},
        // The runner's own reason when the tool did not run.
        {L"The system cannot find the file specified.", -1, false, L"The system cannot find the file specified."},
    };
    for (const auto& c : cases) {
        const auto error = ScriptOutcome::Judge(kCheck, c.Output, c.ExitCode, c.TimedOut);
        EXPECT_EQ(error, c.Error) << Text::ToUtf8(c.Output);
        if (error) {
            EXPECT_FALSE(Text::IsBlank(*error));
        }
    }
}

TEST(ScriptOutcome, StatementAndLogText) {
    EXPECT_EQ(ScriptOutcome::MarkerStatement(kCheck.Marker), L"; 'Vantorel: thing done'");
    EXPECT_EQ(ScriptOutcome::LogText(L"  said\r\n", std::nullopt), L"said");
    EXPECT_EQ(ScriptOutcome::LogText(L"  said\r\n", L"failed"), L"said");
    EXPECT_EQ(ScriptOutcome::LogText(L" \r\n", L"failed"), L"failed");
    // Several lines of output, or of failure, stay one log line.
    EXPECT_EQ(ScriptOutcome::LogText(L"error\r\n2026-01-01 00:00:00  Removed\r\n", std::nullopt),
              L"error\\r\\n2026-01-01 00:00:00  Removed");
    EXPECT_EQ(ScriptOutcome::LogText(L"", L"did not finish\r\nWorking..."), L"did not finish\\r\\nWorking...");
}

}  // namespace
}  // namespace Vantorel::Core
