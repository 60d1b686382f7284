#include <gtest/gtest.h>

#include <iterator>
#include <string>

#include "ui/controls/SpeakableText.h"

namespace Vantorel::Ui {
namespace {

TEST(UiSpeakableText, BulletsBecomePausesOrGoAndTheRestStays) {
    struct Case {
        std::wstring shown, spoken;
    };
    const Case cases[] = {
        {L"12 found \u2022 3 selected", L"12 found, 3 selected"},
        {L"Removed: 4   \u2022   At next restart: 0   \u2022   Failed: 1", L"Removed: 4, At next restart: 0, Failed: 1"},
        {L"\u2022 First\r\n\u2022 Second", L"First\r\nSecond"},
        {L"  \u2022  indented", L"indented"},
        {L"App, \u2022 evidence", L"App, evidence"},
        {L"Cleaned. \u2022 Freed", L"Cleaned. Freed"},
        {L"trailing \u2022", L"trailing"},
        {L"1.2 MB \u2022 34 files", L"1.2 MB, 34 files"},
        {L"no bullets here", L"no bullets here"},
        {L"", L""},
        {L"\u2022", L""},
        {L"a\u2022b", L"a, b"},
        {L"Double-click: open  \u2022  Backspace: up", L"Double-click: open, Backspace: up"},
        {L"Access is denied.\r\n", L"Access is denied."},
        {L"\r\n  \r\nFirst\n\nSecond\n \n", L"First\n\nSecond"},
        {L"  indented", L"  indented"},
        {L"\u2022 Only\r\n", L"Only"},
    };
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(SpeakableText(cases[i].shown), cases[i].spoken) << "case " << i;
}

}  // namespace
}  // namespace Vantorel::Ui
