#pragma once
// Number and date texts in one fixed form, whatever the user's regional settings:
// ASCII digits, "." as decimal point, "," between thousands, dates as year-month-day.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel::Core::Invariant {

// `decimals` digits after the point (0 to 340), rounding half away from zero (2.5 → 3, 0.25 →
// 0.3 with one decimal). The number rounded is the shortest decimal that reads back as the same
// double, the number that was meant: 0.15 gives 0.2 and 9.95 gives 10.0, and digits past it are
// zeros. Every magnitude keeps all its digits; "NaN", "Infinity", "-Infinity" for the rest.
[[nodiscard]] std::wstring Fixed(double value, int decimals);
[[nodiscard]] std::wstring Integer(int64_t value);
// Thousands separated by ",": 1234567 → 1,234,567.
[[nodiscard]] std::wstring Grouped(int64_t value);

// A civil date and time as the clock shows it (no time zone attached).
struct DateTime {
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0, Millisecond = 0;
};

// Formats with the patterns the program uses: "yyyy", "MM", "dd", "HH", "mm", "ss" are
// replaced by zero-padded fields, every other character is copied ("yyyy-MM-dd HH:mm:ss").
[[nodiscard]] std::wstring Format(const DateTime& t, std::wstring_view pattern);

}  // namespace Vantorel::Core::Invariant
