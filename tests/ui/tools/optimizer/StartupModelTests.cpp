// The Startup apps tab's rules: the search, the summary with its counts over all entries, the
// badges and buttons of a card, and outside names shown without acting.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "ui/graphics/Palette.h"
#include "ui/tools/optimizer/StartupModel.h"

namespace Vantorel::Ui {
namespace {

using Button = StartupModel::Button;

const std::vector<StartupFacts> kEntries = {
    {L"Alpha Sync", L"\"C:\\Alpha\\sync.exe\" /tray", L"HKCU Run", true, false, true},
    {L"Beta", L"C:\\Tools\\BETA-agent.exe", L"HKLM Run (x64)", false, true, true},
    {L"Gamma Launcher", L"C:\\Gamma\\gamma.exe", L"Startup (User)", true, false, false},
};

TEST(StartupModel, SearchMatchesNameOrCommandTrimmedInAnyCase) {
    const struct {
        const wchar_t* search;
        std::vector<size_t> shown;
    } cases[] = {
        {L"", {0, 1, 2}},
        {L"   ", {0, 1, 2}},
        {L"  SYNC ", {0}},
        {L"agent", {1}},             // in the command only
        {L"gamma", {2}},
        {L"c:\\", {0, 1, 2}},
        {L"nothing like it", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(StartupModel::Shown(kEntries, c.search), c.shown) << c.search;
}

TEST(StartupModel, SummaryCountsEnabledAndBrokenOverAllEntries) {
    EXPECT_EQ(StartupModel::Summary(kEntries, 1), L"1 startup items shown of 3 \u2022 2 enabled  \u2022  1 broken");
    std::vector<StartupFacts> healthy(kEntries.begin(), kEntries.begin() + 1);
    EXPECT_EQ(StartupModel::Summary(healthy, 1), L"1 startup items shown of 1 \u2022 1 enabled");
    EXPECT_EQ(StartupModel::Summary({}, 0), L"0 startup items shown of 0 \u2022 0 enabled");
}

TEST(StartupModel, CardsShowSourceStateAndBrokenAndTheButtonsOfTheirSource) {
    EXPECT_EQ(StartupModel::Badges(kEntries[0]),
              (std::vector<RowBadge>{{L"HKCU Run", Colors::Accent}, {L"ENABLED", Colors::Success}}));
    EXPECT_EQ(StartupModel::Badges(kEntries[1]),
              (std::vector<RowBadge>{{L"HKLM Run (x64)", Colors::Accent}, {L"DISABLED", Colors::Muted}, {L"BROKEN", Colors::Warn}}));
    EXPECT_EQ(StartupModel::Buttons(kEntries[0]), (std::vector<Button>{Button::ShowInExplorer, Button::OpenRegistry, Button::Remove}));
    EXPECT_EQ(StartupModel::Buttons(kEntries[2]), (std::vector<Button>{Button::ShowInExplorer, Button::Remove}));
    EXPECT_EQ(StartupModel::ButtonText(Button::OpenRegistry), L"Open registry key");
}

TEST(StartupModel, OutsideNamesAndReasonsAreShownOnOneLineWithoutActing) {
    StartupFacts odd{L"Odd\r\nName {0} \u202Egpj.exe", L"cmd /c \"x\"\n& del", L"HKCU Run", true, false, true};
    for (const std::wstring& text : {StartupModel::Name(odd), StartupModel::Command(odd), StartupModel::CardText(odd),
                                     StartupModel::RemoveQuestion(odd), StartupModel::FailedLoad(L"Access\r\ndenied")}) {
        EXPECT_EQ(text.find_first_of(L"\r\n\u202E"), std::wstring::npos) << testing::PrintToString(text);
    }
    EXPECT_NE(StartupModel::RemoveQuestion(odd).find(L"{0}"), std::wstring::npos) << "a brace in a name stays text";
    EXPECT_TRUE(StartupModel::FailedLoad(L"Access denied").starts_with(L"Could not load the startup items: Access denied"));
    L::Vi = true;
    const std::wstring vi = StartupModel::Summary(kEntries, 3);
    L::Vi = false;
    EXPECT_EQ(vi.find(L"enabled"), std::wstring::npos);
}

}  // namespace
}  // namespace Vantorel::Ui
