#pragma once
// Windows Installer product codes in their three written forms: braced
// "{XXXXXXXX-XXXX-XXXX-XXXX-XXXXXXXXXXXX}", bare (without braces) and packed (the 32 digits
// the Installer names its registry keys with: the digits of each group of 8, 4, 4, 2, 2, 2,
// 2, 2, 2, 2, 2 reversed). One rule decides what is a product code, whoever asks.

#include "core/support/Regex.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::ProductCode {

struct MsiCode {
    std::wstring Code;    // braced, upper case
    std::wstring Packed;  // 32 digits, upper case
};

// A braced, bare or packed code, surrounded by blanks or not, digits in either case; nothing
// for anything else (a second pair of braces, text before or after, a line break inside).
[[nodiscard]] std::optional<MsiCode> Parse(std::wstring_view text);
// The packed form of what Parse accepts (a packed text stays as it is, upper-cased).
[[nodiscard]] std::optional<std::wstring> Pack(std::wstring_view text);
// The braced code of a packed text (blanks around it allowed).
[[nodiscard]] std::optional<std::wstring> Unpack(std::wstring_view packed);

// A braced code anywhere in a text.
[[nodiscard]] const Regex& GuidInBraces();
// The whole text is a bare code / 32 hexadecimal digits (a final line break does not count as
// the end of the text).
[[nodiscard]] const Regex& BareGuid();
[[nodiscard]] const Regex& PackedHex();

}  // namespace Vantorel::Core::ProductCode
