#pragma once
// Text helpers shared by every part of the program. Text is UTF-16 inside (wchar_t on
// Windows); UTF-8 appears only where a file format asks for it. Comparisons that ignore
// case are ordinal after simple case mapping, never locale-dependent.

#include <concepts>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::Text {

[[nodiscard]] std::wstring FromUtf8(std::string_view utf8);
[[nodiscard]] std::string ToUtf8(std::wstring_view text);
// Appends one code point (a valid scalar value) as UTF-8, or as UTF-16 or UTF-32 (wchar_t).
void AppendUtf8(std::string& out, char32_t codePoint);
void AppendCodePoint(std::wstring& out, char32_t codePoint);
// UTF-16 little-endian bytes, the form of Windows' own files and registry texts. An odd last
// byte is dropped. Where wchar_t has 32 bits, surrogate pairs are joined and split, and a
// lone surrogate becomes U+FFFD.
[[nodiscard]] std::wstring FromUtf16Le(std::string_view bytes);
[[nodiscard]] std::string ToUtf16Le(std::wstring_view text);

[[nodiscard]] std::wstring ToUpper(std::wstring_view text);
[[nodiscard]] std::wstring ToLower(std::wstring_view text);
[[nodiscard]] wchar_t ToUpper(wchar_t c) noexcept;

[[nodiscard]] bool IEquals(std::wstring_view a, std::wstring_view b) noexcept;
[[nodiscard]] bool IStartsWith(std::wstring_view text, std::wstring_view prefix) noexcept;
[[nodiscard]] bool IEndsWith(std::wstring_view text, std::wstring_view suffix) noexcept;
// Position of the first occurrence ignoring case, or npos.
[[nodiscard]] size_t IFind(std::wstring_view text, std::wstring_view part, size_t from = 0) noexcept;
[[nodiscard]] bool IContains(std::wstring_view text, std::wstring_view part) noexcept;
// Negative, zero or positive like wcscmp, after simple upper-casing.
[[nodiscard]] int ICompare(std::wstring_view a, std::wstring_view b) noexcept;
[[nodiscard]] size_t IHash(std::wstring_view text) noexcept;

// Hash and equality for unordered containers keyed case-insensitively.
struct IHasher {
    using is_transparent = void;
    size_t operator()(std::wstring_view s) const noexcept { return IHash(s); }
};
struct IEqual {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept { return IEquals(a, b); }
};
struct ILess {
    using is_transparent = void;
    bool operator()(std::wstring_view a, std::wstring_view b) const noexcept { return ICompare(a, b) < 0; }
};

[[nodiscard]] bool IsWhiteSpace(wchar_t c) noexcept;
[[nodiscard]] bool IsBlank(std::wstring_view text) noexcept;
[[nodiscard]] std::wstring_view Trim(std::wstring_view text) noexcept;
[[nodiscard]] std::wstring_view TrimStart(std::wstring_view text) noexcept;
[[nodiscard]] std::wstring_view TrimEnd(std::wstring_view text) noexcept;
// The trimmed views point into their argument: a string made in the call itself is freed at
// the end of the statement. Keep it in a variable first.
// (S is std::wstring only for a temporary string, never for a variable or a literal.)
template <class S> requires std::same_as<S, std::wstring>
std::wstring_view Trim(S&& text) = delete;
template <class S> requires std::same_as<S, std::wstring>
std::wstring_view TrimStart(S&& text) = delete;
template <class S> requires std::same_as<S, std::wstring>
std::wstring_view TrimEnd(S&& text) = delete;

// A 32-bit integer in invariant form: ASCII digits with an optional leading sign and
// surrounding white space. Overflow and anything else give nothing.
[[nodiscard]] std::optional<int32_t> ParseInt32(std::wstring_view text) noexcept;
[[nodiscard]] std::optional<int64_t> ParseInt64(std::wstring_view text) noexcept;

// Outside text (a display name, a key or file name, a tool's output) made safe to stand inside
// one line of a line-oriented file such as the activity log or a backup's info.txt: CR, LF and
// tab become \r, \n and \t; every other control character, the line and paragraph
// separators, the bidirectional formatting characters (which can make a line read as another)
// and lone surrogates become \uXXXX. Everything else, backslashes included, stays as it is, so
// paths read as they are.
[[nodiscard]] std::wstring OneLine(std::wstring_view text);

// Outside text (a program's name, a path, a registry location) as one painted line of the UI
// shows it: OneLine, so that nothing in it acts, and cut after `limit` characters with an
// ellipsis, never between the halves of a character (no line shows more; a 10,000-character
// name would only cost layout and drawing time).
inline constexpr size_t ShownLimit = 300;
[[nodiscard]] std::wstring Shown(std::wstring_view text, size_t limit = ShownLimit);

// Replaces every occurrence of `from` (exact case).
[[nodiscard]] std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to);

}  // namespace Vantorel::Core::Text
