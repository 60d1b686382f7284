// The real start-up hooks reach the Safe Mode restore and the Safe Mode metric.
#include "app/Program.h"

#include "core/base/AppPaths.h"
#include "core/shell/SafeMode.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel {
namespace {

TEST(ProgramSafeModeHooks, RealHooksRestoreOurSafeModeBoot) {
    Fixture::ToolRecorder bcdedit(L"bcdedit");
    bcdedit.AnswerCall(1, 0, "identifier              {current}\r\nsafeboot                Minimal\r\n");
    bcdedit.AnswerCall(2, 0, "The operation completed successfully.");
    const auto hooks = Program::Hooks::Real();

    EXPECT_FALSE(hooks.RestoreNormalBootIfOurs());
    EXPECT_TRUE(bcdedit.Calls().empty());

    ASSERT_FALSE(Core::AppPaths::EnsureSecureFolder(Core::AppPaths::Data()));
    Fixture::WriteBytes(Core::SafeMode::MarkerPath(), "2025-03-01T14:05:09.1234567+07:00");
    EXPECT_TRUE(hooks.RestoreNormalBootIfOurs());
    EXPECT_EQ(bcdedit.Calls(), (std::vector<std::wstring>{L"/enum {current}", L"/deletevalue {current} safeboot"}));
    EXPECT_FALSE(Fixture::Exists(Core::SafeMode::MarkerPath()));

    EXPECT_EQ(hooks.IsSafeModeBoot(), ::GetSystemMetrics(SM_CLEANBOOT) != 0);
}

}  // namespace
}  // namespace Vantorel
