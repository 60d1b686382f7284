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
        {L"*>200, 90?, 320 ? 240",
         {{TrackKind::Star, 1, 200}, {TrackKind::Fixed, 90, 0, true}, {TrackKind::Fixed, 320, 240, true}}},
        {L"", {}},
        {L"   ", {}},
    };
    for (const auto& c : cases) EXPECT_EQ(GridDefs::Parse(c.text), c.expected) << "\"" << testing::PrintToString(std::wstring(c.text)) << "\"";
}

TEST(GridDefsParse, RefusesMalformedEntries) {
    const std::wstring huge(40, L'9'), endless(500, L'9');
    for (const std::wstring& text : std::vector<std::wstring>{L"abc", L"-1", L"1..2", L",", L"*,", L"2**", L"1,,2", L"Autos",
                                                              L"1e3", L"12px", L".", L"*.*",
                                                              L"*>", L"*<5", L"?", L"90?100", L"90??", L"Auto?", huge, huge + L"*",
                                                              L"1," + endless + L".5", L"0." + endless}) {
        EXPECT_THROW((void)GridDefs::Parse(text), std::invalid_argument) << testing::PrintToString(text);
    }
}

// The list's name column keeps its minimum while the window narrows: the columns that give
// way go from the last one back, whole, and a track with a floor narrows only to it.
TEST(GridDefsSolve, TracksGiveWayToAShareShortOfItsMinimum) {
    struct Case {
        const wchar_t* tracks;
        float space;
        std::vector<float> expected;
    };
    const Case cases[] = {
        {L"34,40,*>200,90?,96?,104", 800, {34, 40, 436, 90, 96, 104}},  // room for all
        {L"34,40,*>200,90?,96?,104", 564, {34, 40, 200, 90, 96, 104}},  // exactly the minimum
        {L"34,40,*>200,90?,96?,104", 500, {34, 40, 232, 90, 0, 104}},   // the last that gives way goes whole
        {L"34,40,*>200,90?,96?,104", 400, {34, 40, 222, 0, 0, 104}},
        {L"34,40,*>200,90?,96?,104", 300, {34, 40, 122, 0, 0, 104}},  // nothing left to yield
        {L"*>400,320?240", 600, {360, 240}},                              // narrows down to its floor
        {L"*>400,320?240", 680, {400, 280}},                              // only as far as needed
        {L"*>400,320?240", 800, {480, 320}},
        {L"34,40,*,90,96,104", 300, {34, 40, 0, 90, 96, 104}},  // no minimum: nothing gives way
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GridDefs::Solve(GridDefs::Parse(c.tracks), c.space), c.expected)
            << testing::PrintToString(std::wstring(c.tracks)) << " in " << c.space;
    }
}

TEST(GridDefsSolve, WantedCountsEveryTrackAndLeastOnlyWhatNeverGivesWay) {
    const auto tracks = GridDefs::Parse(L"34,40,*>200,90?,96?,320?240,Auto");
    EXPECT_EQ(GridDefs::Wanted(tracks), 34 + 40 + 200 + 90 + 96 + 320);
    EXPECT_EQ(GridDefs::Least(tracks), 34 + 40 + 200 + 240);
    // What Least keeps is what Solve gives once everything that can yield has.
    const auto solved = GridDefs::Solve(tracks, GridDefs::Least(tracks));
    EXPECT_EQ(solved, (std::vector<float>{34, 40, 200, 0, 0, 240, 0}));
}

}  // namespace
}  // namespace Vantorel::Ui
