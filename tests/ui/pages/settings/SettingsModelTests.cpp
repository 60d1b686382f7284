// The Settings page's choices: the stored scan mode for each combo selection, the options in
// their order with the settings they store into, and the build line.
#include <gtest/gtest.h>

#include "core/base/Settings.h"
#include "ui/pages/settings/SettingsModel.h"

namespace Vantorel::Ui {
namespace {

TEST(SettingsModel, ScanModeIsTheSelectionAndSafeWhenNothingKnownIsSelected) {
    const struct {
        int selected;
        int32_t mode;
    } cases[] = {{0, 0}, {1, 1}, {2, 2}, {-1, 0}, {3, 0}, {1000, 0}};
    for (const auto& c : cases) EXPECT_EQ(SettingsModel::ScanModeFor(c.selected), c.mode) << c.selected;
}

TEST(SettingsModel, OnlyTheTwoListOptionsReloadThePrograms) {
    using Core::Settings;
    const auto& options = SettingsModel::Options();
    const std::atomic<bool>* stored[] = {&Settings::RestorePoint, &Settings::RecycleBin, &Settings::ShowSystem,
                                         &Settings::ShowUpdates};
    const bool reloads[] = {false, false, true, true};
    for (size_t i = 0; i < options.size(); ++i) {
        EXPECT_EQ(&options[i].value, stored[i]) << i;
        EXPECT_EQ(options[i].reloadsPrograms, reloads[i]) << i;
    }
    EXPECT_EQ(options[3].label, L"Show Windows updates and patches");
}

TEST(SettingsModel, BuildLineNamesTheMakerAndTheArchitecture) {
    const std::wstring line = SettingsModel::BuildLine();
    EXPECT_TRUE(line.starts_with(L"Quellmark \u2022 ")) << line;
    EXPECT_TRUE(line.ends_with(L" \u2022 x64")) << line;
}

}  // namespace
}  // namespace Vantorel::Ui
