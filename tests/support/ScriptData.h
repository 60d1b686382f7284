#pragma once
// Scripts that hand outside text to PowerShell as Base64 data: what that data decodes to.
// Header only, so that the portable tests can use it too.

#include "core/support/Base64.h"
#include "core/support/Text.h"

#include <string>
#include <string_view>

namespace Vantorel::Fixture {

// The text of the script's first FromBase64String('...') literal, as the script decodes it
// (UTF-16 LE); "(none)" without one, "(not Base64)" for a malformed one.
inline std::wstring DataInsideScript(std::wstring_view script) {
    constexpr std::wstring_view open = L"FromBase64String('";
    const size_t start = script.find(open);
    if (start == std::wstring_view::npos) return L"(none)";
    const size_t from = start + open.size();
    const size_t end = script.find(L'\'', from);
    if (end == std::wstring_view::npos) return L"(not Base64)";
    const auto bytes = Core::Base64::Decode(script.substr(from, end - from));
    return bytes ? Core::Text::FromUtf16Le(*bytes) : L"(not Base64)";
}

}  // namespace Vantorel::Fixture
