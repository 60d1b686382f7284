#include "core/uninstall/ProductCode.h"

#include "core/support/Text.h"

#include <array>

namespace Vantorel::Core::ProductCode {
namespace {

// Packing reverses the digits inside each of these groups; doing it twice gives the code back.
constexpr std::array<size_t, 11> kGroups{8, 4, 4, 2, 2, 2, 2, 2, 2, 2, 2};

std::wstring SwapGroups(std::wstring_view digits) {
    std::wstring out;
    out.reserve(digits.size());
    size_t at = 0;
    for (size_t length : kGroups) {
        for (size_t i = length; i > 0; --i) out.push_back(digits[at + i - 1]);
        at += length;
    }
    return out;
}

// The 32 digits of a braced code, in order.
std::wstring CodeDigits(std::wstring_view braced) { return Text::ReplaceAll(braced.substr(1, braced.size() - 2), L"-", L""); }

}  // namespace

const Regex& GuidInBraces() {
    static const Regex pattern(
        L"\\{[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\}", false);
    return pattern;
}

const Regex& BareGuid() {
    // \A and \z: "$" would also match before a final line break.
    static const Regex pattern(L"\\A[0-9A-Fa-f]{8}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{4}-[0-9A-Fa-f]{12}\\z", false);
    return pattern;
}

const Regex& PackedHex() {
    static const Regex pattern(L"\\A[0-9A-Fa-f]{32}\\z", false);
    return pattern;
}

std::optional<std::wstring> Unpack(std::wstring_view packed) {
    if (Text::IsBlank(packed)) return std::nullopt;
    const std::wstring digits = Text::ToUpper(Text::Trim(packed));
    if (!PackedHex().IsMatch(digits)) return std::nullopt;
    const std::wstring d = SwapGroups(digits);
    return L"{" + d.substr(0, 8) + L"-" + d.substr(8, 4) + L"-" + d.substr(12, 4) + L"-" + d.substr(16, 4) + L"-" +
           d.substr(20, 12) + L"}";
}

std::optional<MsiCode> Parse(std::wstring_view text) {
    if (Text::IsBlank(text)) return std::nullopt;
    const std::wstring_view t = Text::Trim(text);
    std::wstring code;
    if (auto match = GuidInBraces().Match(t); match && match->Position == 0 && match->Length == t.size()) {
        code = Text::ToUpper(t);
    } else if (BareGuid().IsMatch(t)) {
        code = L"{" + Text::ToUpper(t) + L"}";
    } else if (PackedHex().IsMatch(t)) {
        return MsiCode{*Unpack(t), Text::ToUpper(t)};
    } else {
        return std::nullopt;
    }
    std::wstring packed = SwapGroups(CodeDigits(code));
    return MsiCode{std::move(code), std::move(packed)};
}

std::optional<std::wstring> Pack(std::wstring_view text) {
    auto parsed = Parse(text);
    if (!parsed) return std::nullopt;
    return std::move(parsed->Packed);
}

}  // namespace Vantorel::Core::ProductCode
