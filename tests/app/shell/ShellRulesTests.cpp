#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "app/shell/ShellRules.h"
#include "ui/pages/PageTable.h"

namespace Vantorel {
namespace {

TEST(ShellFocusMode, MaximisesANormalWindowForTheTimeAndLeavesAMaximisedOneAlone) {
    using S = WindowState;
    struct Step {
        bool on;
        S current;
        std::optional<S> change;
        bool onAfter;
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"normal window", {{true, S::Normal, S::Maximized, true}, {false, S::Maximized, S::Normal, false}}},
        {"maximised window stays maximised",
         {{true, S::Maximized, std::nullopt, true}, {false, S::Maximized, std::nullopt, false}}},
        // The user restored it meanwhile: nothing to undo.
        {"restored meanwhile", {{true, S::Normal, S::Maximized, true}, {false, S::Normal, std::nullopt, false}}},
        {"minimised window", {{true, S::Minimized, std::nullopt, true}, {false, S::Minimized, std::nullopt, false}}},
        // Asking for the mode it is in changes nothing, not even the remembered state.
        {"repeated",
         {{false, S::Normal, std::nullopt, false},
          {true, S::Normal, S::Maximized, true},
          {true, S::Maximized, std::nullopt, true},
          {false, S::Maximized, S::Normal, false},
          {false, S::Normal, std::nullopt, false}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FocusModeRule rule;
        for (const Step& step : c.steps) {
            EXPECT_EQ(rule.Set(step.on, step.current), step.change);
            EXPECT_EQ(rule.On(), step.onAfter);
        }
    }
}

TEST(ShellSafeModeStart, OpensTheBundledAppsPageInSafeModeAndExplainsOnlyItsOwnRestart) {
    struct Case {
        bool restored, safeModeBoot, page, notice;
    };
    const Case cases[] = {
        {false, false, false, false},
        {false, true, true, false},  // Safe Mode without the program's marker
        {true, true, true, true},    // the program's own Safe Mode restart
        {true, false, true, true},   // restored, Windows reports a normal boot
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "restored " << c.restored << ", safe mode " << c.safeModeBoot);
        const SafeModeStart start = SafeModeStartFor(c.restored, c.safeModeBoot);
        EXPECT_EQ(start.showBundledApps, c.page);
        EXPECT_EQ(start.showNotice, c.notice);
    }
}

TEST(ShellStatusText, DropsTheTimeStampOfALogEntry) {
    EXPECT_EQ(StatusTextOf(L"2025-03-01 10:00:00  Scan finished"), L"Scan finished");
    EXPECT_EQ(StatusTextOf(L"2025-03-01 10:00:00  "), L"2025-03-01 10:00:00  ");  // not longer than the stamp
    EXPECT_EQ(StatusTextOf(L"2025-03-01 10:00:00  x"), L"x");
    EXPECT_EQ(StatusTextOf(L"short"), L"short");
    EXPECT_EQ(StatusTextOf(L""), L"");
}

TEST(ShellPageTable, TheSidebarListsEveryPageOnceUnderTwoCaptions) {
    const auto& groups = SidebarGroups();
    ASSERT_EQ(groups.size(), 2u);
    EXPECT_EQ(groups[0].caption, L"UNINSTALL");
    EXPECT_EQ(groups[0].pages, (std::vector<int>{0, 1, 2, 3}));
    EXPECT_EQ(groups[1].caption, L"TOOLS");
    EXPECT_EQ(groups[1].pages, (std::vector<int>{8, 7, 4, 5, 6, 9}));
    std::set<std::wstring_view> labels, icons;
    for (const PageSlot& slot : PageSlots()) {
        labels.insert(slot.label);
        icons.insert(slot.icon);
    }
    EXPECT_EQ(labels.size(), static_cast<size_t>(PageCount));
    EXPECT_EQ(icons.size(), static_cast<size_t>(PageCount));
    EXPECT_EQ(PageSlots()[PageIndex::WindowsOptimizer].label, L"Windows optimizer");
    EXPECT_EQ(PageSlots()[PageIndex::BundledApps].label, L"Bundled apps");
}

}  // namespace
}  // namespace Vantorel
