#pragma once
// Character classes and simple case mapping, the same on every platform and for every
// user locale: comparisons and name keys must not change with the user's language.

namespace Vantorel::Core::Unicode {

[[nodiscard]] char32_t SimpleUpper(char32_t c) noexcept;
[[nodiscard]] char32_t SimpleLower(char32_t c) noexcept;
// Letter: upper-case, lower-case, title-case, modifier or other letter.
[[nodiscard]] bool IsLetter(char32_t c) noexcept;
[[nodiscard]] bool IsDecimalDigit(char32_t c) noexcept;
[[nodiscard]] bool IsWhiteSpace(char32_t c) noexcept;

}  // namespace Vantorel::Core::Unicode
