#include "core/support/Unicode.h"

#include <algorithm>
#include <cstdint>
#include <iterator>

namespace Vantorel::Core::Unicode {
namespace {

struct CodeRange {
    char32_t First, Last;
};
struct CaseRun {
    char32_t First, Last;
    int32_t Delta;
};

#include "core/support/UnicodeTables.inc"

template <size_t N>
bool InRanges(const CodeRange (&table)[N], char32_t c) noexcept {
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const CodeRange& r) { return v < r.First; });
    return it != std::begin(table) && c <= std::prev(it)->Last;
}

template <size_t N>
char32_t MapRun(const CaseRun (&table)[N], char32_t c) noexcept {
    if (c < 0x80) return c;  // callers handle ASCII before reaching here
    auto it = std::upper_bound(std::begin(table), std::end(table), c,
                               [](char32_t v, const CaseRun& r) { return v < r.First; });
    if (it == std::begin(table)) return c;
    const CaseRun& run = *std::prev(it);
    return c <= run.Last ? static_cast<char32_t>(static_cast<int32_t>(c) + run.Delta) : c;
}

}  // namespace

char32_t SimpleUpper(char32_t c) noexcept {
    if (c < 0x80) return (c >= U'a' && c <= U'z') ? c - 32 : c;
    return MapRun(kUpperRuns, c);
}

char32_t SimpleLower(char32_t c) noexcept {
    if (c < 0x80) return (c >= U'A' && c <= U'Z') ? c + 32 : c;
    return MapRun(kLowerRuns, c);
}

bool IsLetter(char32_t c) noexcept {
    if (c < 0x80) return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z');
    return InRanges(kLetterRanges, c);
}

bool IsDecimalDigit(char32_t c) noexcept {
    if (c < 0x80) return c >= U'0' && c <= U'9';
    return InRanges(kDigitRanges, c);
}

bool IsWhiteSpace(char32_t c) noexcept {
    switch (c) {
        case 0x09: case 0x0A: case 0x0B: case 0x0C: case 0x0D: case 0x20: case 0x85: case 0xA0:
        case 0x1680: case 0x2028: case 0x2029: case 0x202F: case 0x205F: case 0x3000:
            return true;
        default:
            return c >= 0x2000 && c <= 0x200A;
    }
}

}  // namespace Vantorel::Core::Unicode
