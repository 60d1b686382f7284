#include "core/processes/OutputTail.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(OutputTail, KeepsEverythingUpToTheLimit) {
    OutputTail tail(12);
    tail.AppendLine(L"one");
    tail.AppendLine(L"two");
    tail.AppendLine(L"");
    EXPECT_FALSE(tail.Cut());
    EXPECT_EQ(tail.Take(), L"one\r\ntwo\r\n\r\n");
}

TEST(OutputTail, KeepsTheLastWholeLinesAndSaysHowMuchWasLeftOut) {
    struct Case {
        size_t limit;
        std::vector<std::wstring> lines;
        std::wstring expected;
    } cases[] = {
        // 24 characters arrive, 10 may stay: "eee\r\nfff\r\n" is whole lines already.
        {10, {L"aaa", L"bbb", L"ccc", L"ddd"}, L"(output cut: the first 10 characters are left out)\r\nccc\r\nddd\r\n"},
        // The cut falls inside "bbbb": the kept part goes on at the next whole line.
        {9, {L"aaaa", L"bbbb", L"cccc"}, L"(output cut: the first 12 characters are left out)\r\ncccc\r\n"},
        // One line longer than the limit: its end is all there is to keep.
        {4, {L"0123456789"}, L"(output cut: the first 8 characters are left out)\r\n89\r\n"},
    };
    for (const auto& c : cases) {
        OutputTail tail(c.limit);
        for (const auto& line : c.lines) tail.AppendLine(line);
        EXPECT_TRUE(tail.Cut());
        EXPECT_EQ(tail.Take(), c.expected) << c.limit;
    }
}

TEST(OutputTail, LongRunsStayNearTheLimit) {
    OutputTail tail(1000);
    for (int i = 0; i < 100000; ++i) tail.AppendLine(L"line " + std::to_wstring(i));
    const std::wstring text = tail.Take();
    EXPECT_LE(text.size(), 1100u);
    EXPECT_TRUE(text.starts_with(L"(output cut: the first ")) << text.substr(0, 80);
    EXPECT_TRUE(text.ends_with(L"line 99999\r\n"));
}

}  // namespace
}  // namespace Vantorel::Core
