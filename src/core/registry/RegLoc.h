#pragma once
// A registry key named by hive and path, always opened in the 64-bit view. Only HKLM and
// HKU occur: the user's own hive is HKU\<SID> and the classes root HKLM\SOFTWARE\Classes,
// so a key has one written form and two locations are equal exactly when they name one key.

#include "core/base/Handles.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

enum class RegHive { LocalMachine, Users };

class RegLoc {
public:
    RegLoc() = default;
    // Leading and trailing backslashes are dropped.
    RegLoc(RegHive hive, std::wstring_view path);

    RegHive Hive = RegHive::LocalMachine;
    std::wstring Path;  // empty = the hive root

    [[nodiscard]] std::wstring HiveShort() const;
    [[nodiscard]] std::wstring Display() const;  // "HKLM\SOFTWARE\Foo"
    [[nodiscard]] std::wstring Leaf() const;
    [[nodiscard]] RegLoc Parent() const;
    [[nodiscard]] RegLoc Child(std::wstring_view name) const;
    // Nothing for the hive root itself, a missing key or no access.
    [[nodiscard]] UniqueKey Open(bool writable = false) const;
    [[nodiscard]] bool Exists() const;
    // The key itself is not there. A registry link is looked at as itself, so a link whose
    // target is gone is still there (Exists follows it and says no).
    [[nodiscard]] bool Gone() const;
    [[nodiscard]] bool IsSameOrUnder(const RegLoc& root) const;
    [[nodiscard]] HKEY HiveKey() const noexcept;

    // "HKLM\x", "HKEY_USERS\S-1-...", "Computer\HKEY_LOCAL_MACHINE\...", "HKCR\.txt", "HKCU\Software";
    // nothing for another root or when the current account's SID is unknown (HKCU).
    [[nodiscard]] static std::optional<RegLoc> TryParse(std::wstring_view text);

    friend bool operator==(const RegLoc& a, const RegLoc& b) noexcept;
    [[nodiscard]] size_t Hash() const noexcept;
};

}  // namespace Vantorel::Core

template <>
struct std::hash<Vantorel::Core::RegLoc> {
    size_t operator()(const Vantorel::Core::RegLoc& loc) const noexcept { return loc.Hash(); }
};
