#include "core/support/Invariant.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <string>

namespace Vantorel::Core::Invariant {
namespace {

std::wstring Widen(const char* s) {
    std::wstring out;
    for (; *s; ++s) out.push_back(static_cast<wchar_t>(*s));
    return out;
}

std::wstring Padded(int value, int width) {
    std::wstring digits = Integer(value < 0 ? -static_cast<int64_t>(value) : value);
    if (static_cast<int>(digits.size()) < width) digits.insert(0, static_cast<size_t>(width) - digits.size(), L'0');
    return value < 0 ? L"-" + digits : digits;
}

}  // namespace

std::wstring Fixed(double value, int decimals) {
    if (!std::isfinite(value)) return std::isnan(value) ? L"NaN" : (value > 0 ? L"Infinity" : L"-Infinity");
    // Past this many decimals every double has only zeros left (its shortest form ends sooner).
    decimals = std::clamp(decimals, 0, 340);
    // The shortest decimal form that reads back as the same double is the number that was
    // meant: 0.15 is "0.15", not 0.1499999999999999944... Rounding that text half away from
    // zero gives 0.2, where printf's rounding of the binary value would give 0.1.
    char buffer[400];
    const auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::fixed);
    if (error != std::errc{}) return L"NaN";  // cannot happen: the largest double needs 309 digits
    const std::string_view shortest(buffer, static_cast<size_t>(end - buffer));
    const size_t point = std::min(shortest.find('.'), shortest.size());
    std::string digits(shortest.substr(0, point));  // the integer part, then the decimals
    const std::string_view fraction = point < shortest.size() ? shortest.substr(point + 1) : std::string_view();
    digits += fraction.substr(0, std::min(fraction.size(), static_cast<size_t>(decimals)));
    digits.append(static_cast<size_t>(decimals) - (digits.size() - point), '0');
    if (fraction.size() > static_cast<size_t>(decimals) && fraction[static_cast<size_t>(decimals)] >= '5') {
        size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') digits[--i] = '0';
        if (i == 0) digits.insert(digits.begin(), '1');
        else ++digits[i - 1];
    }
    std::wstring text(digits.begin(), digits.end());
    if (decimals > 0) text.insert(text.size() - static_cast<size_t>(decimals), 1, L'.');
    const bool isZero = text.find_first_not_of(L"0.") == std::wstring::npos;
    return (value < 0 && !isZero) ? L"-" + text : text;
}

std::wstring Integer(int64_t value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%lld", static_cast<long long>(value));
    return Widen(buffer);
}

std::wstring Grouped(int64_t value) {
    std::wstring digits = Integer(value);
    const size_t start = (value < 0) ? 1 : 0;
    for (size_t i = digits.size(); i > start + 3;) {
        i -= 3;
        digits.insert(i, 1, L',');
    }
    return digits;
}

std::wstring Format(const DateTime& t, std::wstring_view pattern) {
    std::wstring out;
    size_t i = 0;
    auto at = [&](std::wstring_view token) { return pattern.substr(i, token.size()) == token; };
    while (i < pattern.size()) {
        if (at(L"yyyy")) { out += Padded(t.Year, 4); i += 4; }
        else if (at(L"MM")) { out += Padded(t.Month, 2); i += 2; }
        else if (at(L"dd")) { out += Padded(t.Day, 2); i += 2; }
        else if (at(L"HH")) { out += Padded(t.Hour, 2); i += 2; }
        else if (at(L"mm")) { out += Padded(t.Minute, 2); i += 2; }
        else if (at(L"ss")) { out += Padded(t.Second, 2); i += 2; }
        else { out.push_back(pattern[i]); ++i; }
    }
    return out;
}

}  // namespace Vantorel::Core::Invariant
