#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "ui/controls/LogLines.h"

namespace Vantorel::Ui {
namespace {

// The window's text after a change, as the log box applies it to its EDIT.
std::wstring Apply(std::wstring window, const LogLines::Change& change) {
    if (change.replaceAll) return change.added;
    window.erase(0, change.droppedChars);
    return window + change.added;
}

TEST(UiLogLines, LinesJoinWithEditBreaksAndABurstIsOneChange) {
    LogLines log(100);
    EXPECT_TRUE(log.HasChange());  // a new box shows its (empty) text once
    std::wstring window = Apply(L"", log.TakeChange());
    log.Append(L"first");
    log.Append(L"second\nthird\r\nfourth");
    EXPECT_EQ(log.Text(), L"first\r\nsecond\r\nthird\r\nfourth");
    EXPECT_EQ(log.LineCount(), 4u);
    const auto change = log.TakeChange();
    EXPECT_FALSE(change.replaceAll);
    EXPECT_EQ(change.droppedChars, 0u);
    window = Apply(window, change);
    EXPECT_EQ(window, log.Text());
    EXPECT_FALSE(log.HasChange());
    EXPECT_TRUE(log.TakeChange().Empty());
}

// Every way the cap can cut: lines the window has, lines it never got, a line it has only
// the start of; each case checked against the text the window ends up with.
TEST(UiLogLines, TheCapDropsTheOldestLinesFromTheTextAndFromTheWindow) {
    struct Case {
        const char* name;
        int shownFirst;  // lines appended and brought to the window first
        int thenAdded;   // lines appended after
        size_t droppedLines;
    };
    const Case cases[] = {
        {"only shown lines drop", 5, 1, 1},
        {"lines the window never got drop", 0, 9, 0},
        {"all the window had drops", 2, 6, 2},
        {"the window had one line, partly dropped", 1, 4, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LogLines log(4);
        std::wstring window = Apply(L"", log.TakeChange());
        int n = 0;
        for (int i = 0; i < c.shownFirst; ++i) log.Append(L"line " + std::to_wstring(++n));
        window = Apply(window, log.TakeChange());
        for (int i = 0; i < c.thenAdded; ++i) log.Append(L"line " + std::to_wstring(++n));
        const auto change = log.TakeChange();
        EXPECT_EQ(change.droppedLines, c.droppedLines);
        window = Apply(window, change);
        EXPECT_EQ(window, log.Text());
        EXPECT_EQ(log.LineCount(), std::min<size_t>(4, static_cast<size_t>(n)));
        EXPECT_EQ(log.Text().substr(log.Text().rfind(L"line ")), L"line " + std::to_wstring(n));
    }
}

TEST(UiLogLines, AssignReplacesEverythingAndKeepsTheNewestLines) {
    LogLines log(2);
    (void)log.TakeChange();
    log.Append(L"old");
    log.Assign(L"a\nb\nc");
    const auto change = log.TakeChange();
    EXPECT_TRUE(change.replaceAll);
    EXPECT_EQ(change.added, L"b\r\nc");
    log.Assign(L"");
    EXPECT_EQ(log.Text(), L"");
    EXPECT_EQ(log.LineCount(), 0u);
    EXPECT_TRUE(log.TakeChange().replaceAll);
}

}  // namespace
}  // namespace Vantorel::Ui
