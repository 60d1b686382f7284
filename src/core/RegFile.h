#pragma once
// Text of a registry export in regedit's "Windows Registry Editor Version 5.00" form, written so
// that `reg import` puts back exactly the same type and bytes for every value.

#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel::Core::RegFile {

inline constexpr std::wstring_view Header = L"Windows Registry Editor Version 5.00\r\n\r\n";

// A value name or text between double quotes: "\" → "\\", a double quote → "\"", CR → "\r",
// LF → "\n".
[[nodiscard]] std::wstring Escape(std::wstring_view text);

// The prefix, then the bytes as lower-case hex pairs separated by commas. The running column
// starts at startColumn; when a comma takes it past 76, the line goes on after a backslash,
// CR LF and two spaces.
void AppendHex(std::wstring& out, std::wstring_view prefix, std::string_view bytes, size_t startColumn);

// One value line, ended by CR LF. `data` holds the value's bytes as Windows stores them. Text
// values are written as quoted text only when that form imports back byte for byte (one
// terminating NUL, no line breaks, well-formed UTF-16); every other value keeps its raw bytes
// and its type number in hex(N) form.
void AppendValue(std::wstring& out, std::wstring_view name, uint32_t type, std::string_view data);

// A key name that can stand inside "[...]": no line break and no NUL.
[[nodiscard]] bool CanNameKey(std::wstring_view name) noexcept;

}  // namespace Vantorel::Core::RegFile
