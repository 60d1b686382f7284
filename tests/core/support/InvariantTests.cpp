#include "core/support/Invariant.h"

#include <gtest/gtest.h>

#include <limits>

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
        {2.675, 2, L"2.68"}, {0.5, 0, L"1"},     {0.45, 1, L"0.5"},  {-9.5, 0, L"-10"},  {999.96, 1, L"1000.0"},
        // Large values and many decimals: every digit right, never "inf".
        {1e17, 0, L"100000000000000000"},        {123456789012345678.0, 1, L"123456789012345680.0"},
        {1e22, 2, L"10000000000000000000000.00"}, {9007199254740993.0, 0, L"9007199254740992"},
        {0.1, 20, L"0.10000000000000000000"},    {1.0 / 3, 16, L"0.3333333333333333"},
        {5e-324, 2, L"0.00"},                    {-1e-300, 5, L"0.00000"},
        {0.123456, -3, L"0"},
    };
    for (const auto& c : cases) EXPECT_EQ(Invariant::Fixed(c.value, c.decimals), c.text) << c.value;
}

TEST(InvariantNumbers, FixedKeepsTheLargestAndFinestDoubles) {
    const std::wstring largest = Invariant::Fixed(1.7976931348623157e308, 2);
    EXPECT_EQ(largest.size(), 309u + 3);
    EXPECT_TRUE(largest.starts_with(L"17976931348623157")) << largest.substr(0, 20);
    EXPECT_TRUE(largest.ends_with(L"858368.00"));
    const std::wstring finest = Invariant::Fixed(5e-324, 400);  // beyond any digit a double has
    EXPECT_EQ(finest.size(), 342u);
    EXPECT_TRUE(finest.ends_with(L"0000000050000000000000000")) << finest.substr(300);
    EXPECT_EQ(finest.find(L'5'), 2u + 323);
    EXPECT_EQ(Invariant::Fixed(-std::numeric_limits<double>::infinity(), 1), L"-Infinity");
    EXPECT_EQ(Invariant::Fixed(std::numeric_limits<double>::quiet_NaN(), 1), L"NaN");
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
