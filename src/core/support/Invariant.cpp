#include "core/support/Invariant.h"

#include <cmath>
#include <cstdio>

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
    if (decimals < 0) decimals = 0;
    // Scale, round half away from zero, then print the integer digits: printf's own rounding
    // is half-to-even on the binary value, which turns 1.25 into 1.2.
    const double scale = std::pow(10.0, decimals);
    double scaled = std::fabs(value) * scale;
    // A tiny nudge absorbs binary error in values that were meant to be exact halves (0.15 * 10).
    scaled = std::floor(scaled + 0.5 + scaled * 1e-15);
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.0f", scaled);
    std::wstring digits = Widen(buffer);
    if (decimals > 0) {
        if (static_cast<int>(digits.size()) <= decimals) digits.insert(0, static_cast<size_t>(decimals) + 1 - digits.size(), L'0');
        digits.insert(digits.size() - static_cast<size_t>(decimals), 1, L'.');
    }
    const bool isZero = digits.find_first_not_of(L"0.") == std::wstring::npos;
    return (value < 0 && !isZero) ? L"-" + digits : digits;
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
