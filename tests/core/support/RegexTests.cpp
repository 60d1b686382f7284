#include "core/support/Regex.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

TEST(Regex, CaselessMatchingBeyondAscii) {
    const Regex r(L"^\u0111\u01B0\u1EDDng$");
    EXPECT_TRUE(r.IsMatch(L"\u0110\u01AF\u1EDCNG"));
    EXPECT_FALSE(Regex(L"abc", false).IsMatch(L"ABC"));
}

TEST(Regex, GroupsAndReplacement) {
    const Regex version(L"\\s+v?(\\d+(\\.\\d+)*)$");
    auto m = version.Match(L"Foo App v2.10.3");
    ASSERT_TRUE(m);
    EXPECT_EQ(m->Group(1), L"2.10.3");
    EXPECT_EQ(m->Position, 7u);
    EXPECT_EQ(version.Replace(L"Foo App 2.1", L""), L"Foo App");
    EXPECT_EQ(Regex(L"(a)(x)?").Match(L"a")->Groups[2], std::nullopt);
    EXPECT_EQ(Regex(L"o").Replace(L"foo boo", L"0"), L"f00 b00");
    EXPECT_EQ(Regex(L"(\\w+)@(\\w+)").Replace(L"a@b", L"$2@$1"), L"b@a");
    EXPECT_EQ(Regex(L"\\d").Matches(L"a1b22").size(), 3u);
}

TEST(Regex, LongTextIsSearchedWhole) {
    std::wstring text(1000000, L'a');
    text += L" N\u1EDCEDLE";
    EXPECT_TRUE(Regex(L"n\u1EDDedle$").IsMatch(text));
    EXPECT_TRUE(Regex(L"^a+\\s").IsMatch(text));
    // A pattern that would backtrack without end gives up with "no match" instead of crashing.
    EXPECT_FALSE(Regex(L"(a|aa)*b").IsMatch(std::wstring(5000, L'a')));
}

TEST(Regex, MalformedPatternThrows) { EXPECT_THROW(Regex(L"(unclosed"), std::invalid_argument); }

}  // namespace
}  // namespace Vantorel::Core
