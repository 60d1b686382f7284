#pragma once
// Registry reads for walks that visit thousands of keys: each key is opened relative to its
// open parent, and a value's data comes with its name in one call.

#include "core/base/Handles.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::ScanRegistry {

// Read access in the 64-bit view; empty when the key is missing or cannot be opened.
[[nodiscard]] UniqueKey OpenSub(HKEY parent, std::wstring_view name);
// The same for a walk that must stay inside the tree it walks: empty also when the subkey is a
// registry link, which is never followed.
[[nodiscard]] UniqueKey OpenSubUnlessLink(HKEY parent, std::wstring_view name);
// A string value (REG_SZ or REG_EXPAND_SZ, not expanded) cut at its first NUL; nothing for
// a missing value or another type.
[[nodiscard]] std::optional<std::wstring> String(HKEY key, std::wstring_view name);
// The default string value of a subkey.
[[nodiscard]] std::optional<std::wstring> SubKeyDefault(HKEY parent, std::wstring_view subKey);
// Every value of a key: its name and, for a string value, its text (nothing for other
// types). Stops when visit returns false.
void ForEachValue(HKEY key, const std::function<bool(const std::wstring& name, const std::optional<std::wstring>& text)>& visit);
// The number of values of a key; nothing when it cannot be read.
[[nodiscard]] std::optional<uint32_t> ValueCount(HKEY key);

}  // namespace Vantorel::Core::ScanRegistry
