#include "core/support/Invariant.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(InvariantNumbers, FixedRoundsHalfAwayFromZero) {
    struct Case {
        double value;
        int decimals;
        const wchar_t* text;
    } cases[] = {
        {2.5, 0, L"3"},     {3.5, 0, L"4"},      {-2.5, 0, L"-3"},   {1.25, 1, L"1.3"}, {1.05, 1, L"1.1"},
        {0.15, 1, L"0.2"},  {9.95, 1, L"10.0"},  {1023.6, 0, L"1024"}, {0.0, 1, L"0.0"}, {-0.04, 1, L"0.0"},
        {1.0, 1, L"1.0"},   {123456789.0, 0, L"123456789"},         {0.001, 2, L"0.00"},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(InvariantNumbers, IntegersAndGroups) {
    EXPECT_EQ(Invariant::Integer(-42), L"-42");
    EXPECT_EQ(Invariant::Grouped(0), L"0");
    EXPECT_EQ(Invariant::Grouped(999), L"999");
    EXPECT_EQ(Invariant::Grouped(1000), L"1,000");
    EXPECT_EQ(Invariant::Grouped(1234567), L"1,234,567");
    EXPECT_EQ(Invariant::Grouped(-1234567), L"-1,234,567");
}

TEST(InvariantDates, PatternsOfTheLogAndBackups) {
    const Invariant::DateTime t{2025, 3, 7, 9, 5, 2, 0};
    EXPECT_EQ(Invariant::Format(t, L"yyyy-MM-dd HH:mm:ss"), L"2025-03-07 09:05:02");
    EXPECT_EQ(Invariant::Format(t, L"yyyyMMdd-HHmmss"), L"20250307-090502");
    EXPECT_EQ(Invariant::Format(t, L"yyyy-MM"), L"2025-03");
}

}  // namespace
}  // namespace Vantorel::Core
