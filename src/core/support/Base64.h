#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::Base64 {

[[nodiscard]] std::wstring Encode(std::string_view bytes);
// Strict: nothing for a character outside the alphabet, a length that is not a multiple of
// four, or padding anywhere but at the end.
[[nodiscard]] std::optional<std::string> Decode(std::wstring_view text);

}  // namespace Vantorel::Core::Base64
