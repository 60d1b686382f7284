#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "ui/layout/GridDefs.h"

namespace Vantorel::Ui {
namespace {

TEST(GridDefsParse, ReadsEveryTrackKind) {
    struct Case {
        const wchar_t* text;
        std::vector<TrackDef> expected;
    };
    const Case cases[] = {
        {L"Auto,*,1.6*,120", {{TrackKind::Auto, 0}, {TrackKind::Star, 1}, {TrackKind::Star, 1.6f}, {TrackKind::Fixed, 120}}},
        {L" auto , 2* ,AUTO", {{TrackKind::Auto, 0}, {TrackKind::Star, 2}, {TrackKind::Auto, 0}}},
        {L"34,40,*,90,96,104",
         {{TrackKind::Fixed, 34}, {TrackKind::Fixed, 40}, {TrackKind::Star, 1}, {TrackKind::Fixed, 90},
          {TrackKind::Fixed, 96}, {TrackKind::Fixed, 104}}},
        {L"0.5*,.5*,0", {{TrackKind::Star, 0.5f}, {TrackKind::Star, 0.5f}, {TrackKind::Fixed, 0}}},
        {L"*", {{TrackKind::Star, 1}}},
        {L"5.,340282346638528859811704183484516925440", {{TrackKind::Fixed, 5}, {TrackKind::Fixed, 3.4028234663852886e38f}}},
        {L"", {}},
        {L"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GridDefs::Parse(c.text), c.expected) << "\"" << testing::PrintToString(std::wstring(c.text)) << "\"";
}

TEST(GridDefsParse, RefusesMalformedEntries) {
    const std::wstring huge(40, L'9'), endless(500, L'9');
    for (const std::wstring& text : std::vector<std::wstring>{L"abc", L"-1", L"1..2", L",", L"*,", L"2**", L"1,,2", L"Autos",
                                                              L"1e3", L"12px", L".", L"*.*", huge, huge + L"*",
                                                              L"1," + endless + L".5", L"0." + endless}) {
        EXPECT_THROW((void)GridDefs::Parse(text), std::invalid_argument) << testing::PrintToString(text);
    }
}

}  // namespace
}  // namespace Vantorel::Ui
