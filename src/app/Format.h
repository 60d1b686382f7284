#pragma once
// Fills the placeholders {0}, {1} and {2} of a text-table pattern, culture-invariantly.
// Look the pattern up first (Format(L::T(L"Uninstall ({0})"), count)), then fill it in.

#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/support/Invariant.h"

namespace Vantorel {
namespace FormatDetail {

template <class>
inline constexpr bool kUnsupported = false;

// Texts as they are (a null pointer as nothing), integers in invariant digits without group
// separators. Fractions, booleans and narrow text are refused at compile time: each caller
// chooses their written form (Invariant::Fixed, a size text, a translated word) itself.
template <class T>
[[nodiscard]] std::wstring Text(const T& value) {
    using D = std::decay_t<T>;
    if constexpr (std::is_array_v<T> && std::is_same_v<std::remove_cv_t<std::remove_extent_t<T>>, wchar_t>) {
        return std::wstring(value);
    } else if constexpr (std::is_same_v<D, const wchar_t*> || std::is_same_v<D, wchar_t*>) {
        return value ? std::wstring(value) : std::wstring();
    } else if constexpr (std::is_convertible_v<const T&, std::wstring_view>) {
        return std::wstring(std::wstring_view(value));
    } else if constexpr (std::is_same_v<D, wchar_t>) {
        return std::wstring(1, value);
    } else if constexpr (std::is_same_v<D, bool> || std::is_same_v<D, char> || std::is_same_v<D, char8_t> ||
                         std::is_same_v<D, char16_t> || std::is_same_v<D, char32_t>) {
        static_assert(kUnsupported<T>, "Format: write this value as text first");
        return {};
    } else if constexpr (std::is_integral_v<D> && std::is_signed_v<D>) {
        return Core::Invariant::Integer(static_cast<int64_t>(value));
    } else if constexpr (std::is_integral_v<D>) {
        if (static_cast<uint64_t>(value) <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return Core::Invariant::Integer(static_cast<int64_t>(value));
        return std::to_wstring(static_cast<unsigned long long>(value));  // digits only: no locale involved
    } else {
        static_assert(kUnsupported<T>, "Format: write this value as text first (e.g. Invariant::Fixed)");
        return {};
    }
}

// One pass over the pattern: inserted texts are never scanned again, and any other brace
// text ("{GUID}", "{3}", a placeholder without an argument) is copied unchanged.
[[nodiscard]] std::wstring Fill(std::wstring_view pattern, std::span<const std::wstring> args);

}  // namespace FormatDetail

template <class... A>
[[nodiscard]] std::wstring Format(std::wstring_view pattern, const A&... args) {
    static_assert(sizeof...(A) <= 3, "Format: patterns use only {0}, {1} and {2}");
    if constexpr (sizeof...(A) == 0) {
        return FormatDetail::Fill(pattern, {});
    } else {
        const std::wstring texts[] = {FormatDetail::Text(args)...};
        return FormatDetail::Fill(pattern, texts);
    }
}

}  // namespace Vantorel
