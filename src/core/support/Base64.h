#pragma once
// Standard Base64 (RFC 4648 alphabet, "=" padding, no line breaks).

#include <string>
#include <string_view>

namespace Vantorel::Core::Base64 {

[[nodiscard]] std::wstring Encode(std::string_view bytes);

}  // namespace Vantorel::Core::Base64
