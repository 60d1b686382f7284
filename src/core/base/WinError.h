#pragma once
// Windows' own text for an error code, as the program reports and logs it.

#include <windows.h>

#include <string>

namespace Vantorel::Core {

// The system message for the code, without its trailing line break; a generic text
// naming the code when Windows has none.
[[nodiscard]] std::wstring ErrorMessage(DWORD code);

}  // namespace Vantorel::Core
