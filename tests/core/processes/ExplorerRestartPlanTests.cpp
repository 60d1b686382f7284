// Which shells a restart ends and whose rights the new one gets, including the cases Wine
// cannot produce: other sessions, split tokens, unreadable shells.
#include "core/processes/ExplorerRestart.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using R = TokenRights;

SessionProcess Proc(uint32_t pid, const wchar_t* name, uint32_t session, R rights, bool sameUser = true, bool shell = false) {
    return SessionProcess{pid, name, session, sameUser, rights, shell};
}

TEST(ExplorerRestartPlan, EndsOnlyThisSessionsShellsAndTakesTheDesktopShellsRights) {
    const std::vector<SessionProcess> processes{
        Proc(10, L"explorer.exe", 1, R::Limited),
        Proc(11, L"EXPLORER.EXE", 1, R::Limited, true, true),
        Proc(12, L"explorer.exe", 2, R::Limited, false, true),  // another signed-in user's desktop
        Proc(13, L"sihost.exe", 1, R::Limited),
        Proc(14, L"explorer.exe.bak", 1, R::Limited),
    };
    const auto plan = ExplorerRestart::Plan(processes, 1, R::Elevated);
    EXPECT_EQ(plan.End, (std::vector<uint32_t>{10, 11}));
    EXPECT_EQ(plan.TokenSource, 11u);
    EXPECT_FALSE(plan.OwnToken);
    EXPECT_FALSE(plan.Refusal);
}

TEST(ExplorerRestartPlan, WhereTheRightsComeFromWithoutAReadableShell) {
    struct Case {
        const char* What;
        std::vector<SessionProcess> Processes;
        R Own;
        std::optional<uint32_t> Source;
        bool OwnToken;
    };
    const std::vector<Case> cases{
        {"an unreadable shell: another program of the user with normal rights",
         {Proc(10, L"explorer.exe", 1, R::Unreadable), Proc(20, L"tool.exe", 1, R::Elevated),
          Proc(21, L"other.exe", 1, R::Limited, false), Proc(22, L"sihost.exe", 1, R::Limited)},
         R::Elevated, 22u, false},
        {"no shell, User Account Control off", {Proc(20, L"app.exe", 1, R::Plain)}, R::Plain, 20u, false},
        {"no shell and nothing else: this program's own normal rights", {}, R::Limited, std::nullopt, true},
        {"no shell, only elevated programs, and this program elevated",
         {Proc(20, L"tool.exe", 1, R::Elevated), Proc(21, L"app.exe", 2, R::Limited)}, R::Elevated, std::nullopt, false},
        {"an elevated shell is still the user's own shell", {Proc(10, L"explorer.exe", 1, R::Elevated)}, R::Elevated, 10u,
         false},
    };
    for (const auto& c : cases) {
        const auto plan = ExplorerRestart::Plan(c.Processes, 1, c.Own);
        EXPECT_EQ(plan.TokenSource, c.Source) << c.What;
        EXPECT_EQ(plan.OwnToken, c.OwnToken) << c.What;
        EXPECT_EQ(plan.Refusal.has_value(), !c.Source && !c.OwnToken) << c.What;
    }
}

}  // namespace
}  // namespace Vantorel::Core
