// The System tweaks tab's rules: the filter, the selection buttons with hidden tweaks, the
// summary and the buttons, which tweaks "Restore Windows defaults" reverts, and the result
// texts with errors, notes, a missing restore point and the reboot note.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "ui/graphics/Palette.h"
#include "ui/tools/optimizer/TweaksModel.h"

namespace Vantorel::Ui {
namespace {

using Tweaks = TweaksModel::Tweaks;

TweakFacts Tweak(const wchar_t* title, int32_t risk, bool applied = false, bool selected = false) {
    return {L"Performance", title, L"What it does", L"", risk, applied, selected};
}

Tweaks Sample() {
    return {Tweak(L"Safe one", 0), Tweak(L"Safe applied", 0, true), Tweak(L"Optional", 1), Tweak(L"Advanced one", 2),
            Tweak(L"Advanced applied", 2, true)};
}

TEST(TweaksModel, FilterShowsItsShareInOrder) {
    const Tweaks tweaks = Sample();
    const struct {
        int filter;
        std::vector<size_t> shown;
    } cases[] = {{0, {0, 1, 2, 3, 4}}, {1, {0, 1}}, {2, {2}}, {3, {3, 4}}, {4, {0, 2, 3}}, {5, {1, 4}}, {9, {0, 1, 2, 3, 4}}};
    for (const auto& c : cases) EXPECT_EQ(TweaksModel::Visible(tweaks, c.filter), c.shown) << c.filter;
    EXPECT_EQ(TweaksModel::FilterEntries().size(), 6U);
}

TEST(TweaksModel, SelectionButtonsAndHiddenTicks) {
    Tweaks tweaks = Sample();
    TweaksModel::SelectAll(tweaks, TweaksModel::Visible(tweaks, 3));  // "Advanced" shown
    EXPECT_EQ(TweaksModel::Selected(tweaks), (std::vector<size_t>{3, 4}));
    // Hidden ticks still count and still apply.
    EXPECT_EQ(TweaksModel::Summary(tweaks), L"2 of 5 actions selected \u2022 2 already optimized");
    EXPECT_EQ(TweaksModel::ApplyLabel(tweaks), L"Apply (2)");
    TweaksModel::SelectNone(tweaks);
    EXPECT_TRUE(TweaksModel::Selected(tweaks).empty());
    EXPECT_EQ(TweaksModel::ApplyLabel(tweaks), L"Apply selected");
    EXPECT_FALSE(TweaksModel::CanApply(tweaks, false));
    EXPECT_TRUE(TweaksModel::CanRestoreDefaults(tweaks, false)) << "two are applied";
    EXPECT_FALSE(TweaksModel::CanRestoreDefaults(tweaks, true));
    tweaks[2].selected = true;
    TweaksModel::SelectDefaults(tweaks);
    EXPECT_EQ(TweaksModel::Selected(tweaks), (std::vector<size_t>{0})) << "safe and not applied only";

    Tweaks clean{Tweak(L"A", 0), Tweak(L"B", 1)};
    EXPECT_FALSE(TweaksModel::CanRestoreDefaults(clean, false)) << "nothing ticked, nothing applied";
}

TEST(TweaksModel, RestoreDefaultsRevertsTickedAppliedElseEveryApplied) {
    Tweaks tweaks = Sample();
    EXPECT_EQ(TweaksModel::RevertTargets(tweaks), (std::vector<size_t>{1, 4})) << "no tick";
    tweaks[4].selected = true;
    EXPECT_EQ(TweaksModel::RevertTargets(tweaks), (std::vector<size_t>{4}));
    tweaks[4].selected = false;
    tweaks[0].selected = tweaks[2].selected = true;  // ticks only on tweaks not applied
    EXPECT_EQ(TweaksModel::RevertTargets(tweaks), (std::vector<size_t>{1, 4}));
    EXPECT_TRUE(TweaksModel::RevertTargets({Tweak(L"A", 0, false, true)}).empty());
    EXPECT_EQ(TweaksModel::ConfirmRestore(tweaks, {1, 4}),
              L"Restore the following tweaks back to Windows defaults?\n\n\u2022 Safe applied\n\u2022 Advanced applied");
}

TEST(TweaksModel, BadgesSayCategoryRiskAndState) {
    EXPECT_EQ(TweaksModel::Badges(Tweak(L"x", 0)),
              (std::vector<RowBadge>{{L"Performance", Colors::Accent}, {L"DEFAULT", Colors::Success}, {L"WINDOWS DEFAULT", Colors::Muted}}));
    EXPECT_EQ(TweaksModel::Badges(Tweak(L"x", 1, true))[1], (RowBadge{L"OPTIONAL", Colors::Warn}));
    EXPECT_EQ(TweaksModel::Badges(Tweak(L"x", 2, true))[1], (RowBadge{L"ADVANCED", Colors::Danger}));
    EXPECT_EQ(TweaksModel::Badges(Tweak(L"x", 2, true))[2], (RowBadge{L"OPTIMIZED", Colors::Success}));
}

TEST(TweaksModel, ResultsSayErrorsNotesAMissingRestorePointAndTheReboot) {
    TweakOutcome outcome{2, L"C:\\Backups\\2026", {L"Game DVR: access denied"}, {}, true, std::nullopt};
    EXPECT_EQ(TweaksModel::ApplyResult(outcome),
              L"Applied 2 tweaks. Backup saved at: C:\\Backups\\2026\n\nGame DVR: access denied\n\n"
              L"Some changes require restarting Windows to take full effect.");
    EXPECT_EQ(TweaksModel::RevertResult(outcome),
              L"Restored 2 settings back to Windows defaults.\n\nGame DVR: access denied") << "no reboot note";
    outcome.errors.clear();
    outcome.notes = {L"Widgets: its record was damaged\r\nforged line"};
    outcome.needsReboot = false;
    outcome.restorePointFailure = L"System Protection is off";
    EXPECT_EQ(TweaksModel::ApplyResult(outcome),
              L"Applied 2 tweaks. Backup saved at: C:\\Backups\\2026\n\nWidgets: its record was damaged\\r\\nforged line"
              L"\n\nThe System Restore point could not be created: System Protection is off");
    EXPECT_EQ(TweaksModel::RunFailed(L"The backup folder cannot be created", L"no service"),
              L"Nothing was changed: The backup folder cannot be created\n\n"
              L"The System Restore point could not be created: no service");
    EXPECT_EQ(TweaksModel::RevertQuestion(Tweak(L"Disable Game DVR / Xbox background recording", 1)),
              L"Revert \"Disable Game DVR / Xbox background recording\" back to the Windows default setting?");
}

}  // namespace
}  // namespace Vantorel::Ui
