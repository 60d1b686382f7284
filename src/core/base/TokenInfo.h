#pragma once
// Reading an access token: one of its variable-size kinds of information, and a SID as text.

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

// The bytes of the information (a TOKEN_USER, TOKEN_GROUPS, ...); empty when it cannot be read.
[[nodiscard]] std::vector<unsigned char> ReadTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind);
// "S-1-5-…" as Windows writes it; nothing for an invalid SID.
[[nodiscard]] std::optional<std::wstring> SidText(PSID sid);

}  // namespace Vantorel::Core
