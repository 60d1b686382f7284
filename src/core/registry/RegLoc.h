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
    [[nodiscard]] std::wstring ToString() const { return Display(); }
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

// One registry value as stored.
struct RegValue {
    DWORD Type = REG_NONE;
    std::vector<uint8_t> Data;

    [[nodiscard]] static RegValue Dword(uint32_t number);
    // REG_SZ (or REG_EXPAND_SZ) with its terminating NUL.
    [[nodiscard]] static RegValue String(std::wstring_view text, DWORD type = REG_SZ);
    // The number of a REG_DWORD of 4 bytes; nothing for any other value.
    [[nodiscard]] std::optional<uint32_t> AsDword() const;
    // The text of a REG_SZ or REG_EXPAND_SZ up to its first NUL; nothing for any other type.
    [[nodiscard]] std::optional<std::wstring> AsString() const;
    friend bool operator==(const RegValue&, const RegValue&) = default;
};

class Reg {
public:
    // The running account's SID, upper-cased; nothing when the identity cannot be read.
    static const std::optional<std::wstring>& CurrentSid();
    // SIDs of loaded user hives (local, domain and cloud accounts), then the current SID.
    [[nodiscard]] static std::vector<std::wstring> LoadedUserSids();
    [[nodiscard]] static std::vector<RegLoc> SoftwareRoots(bool includeUsers);
    [[nodiscard]] static std::vector<std::wstring> SubKeys(const RegLoc& location);
    [[nodiscard]] static std::vector<std::wstring> ValueNames(const RegLoc& location);
    // The same for an already open key (walks that open each key relative to its parent).
    [[nodiscard]] static std::vector<std::wstring> SubKeys(HKEY key);
    [[nodiscard]] static std::vector<std::wstring> ValueNames(HKEY key);
    // Text of a string, multi-string (joined by LF) or number value, as written (no expansion).
    [[nodiscard]] static std::optional<std::wstring> GetString(const RegLoc& location, std::wstring_view name);
    // The same from an already open key.
    [[nodiscard]] static std::optional<std::wstring> GetString(HKEY key, std::wstring_view name);

    // A value as stored: its type and bytes; nothing when it is missing or cannot be read.
    [[nodiscard]] static std::optional<RegValue> GetValue(HKEY key, std::wstring_view name);
    [[nodiscard]] static std::optional<RegValue> GetValue(const RegLoc& location, std::wstring_view name);
    // Writes a value, creating the key (and its parents) when missing; the Windows error code.
    [[nodiscard]] static LONG SetValue(const RegLoc& location, std::wstring_view name, const RegValue& value);
    // A missing key or value counts as deleted; the Windows error code.
    [[nodiscard]] static LONG DeleteValue(const RegLoc& location, std::wstring_view name);
    // The key an open handle really is, every registry link on the way to it followed;
    // nothing when its name cannot be read or lies outside HKLM and HKU.
    [[nodiscard]] static std::optional<RegLoc> Reached(HKEY key);
    // A kernel key name ("\REGISTRY\MACHINE\SOFTWARE\Foo", as a registry link's
    // SymbolicLinkValue holds it) as a location; nothing outside HKLM and HKU.
    [[nodiscard]] static std::optional<RegLoc> FromKernelName(std::wstring_view name);
    // The key with everything below it, and nothing outside it: a registry link inside the
    // tree (or the key itself, when it is one) is removed as a link, never followed. A missing
    // key counts as deleted. Else the first Windows error met: whatever could go is gone, the
    // rest stays. A hive root and its direct children are refused (ERROR_ACCESS_DENIED). The
    // key's own parents are opened the ordinary way: where they lead is the caller's to judge.
    [[nodiscard]] static LONG DeleteTree(const RegLoc& location);
};

}  // namespace Vantorel::Core

template <>
struct std::hash<Vantorel::Core::RegLoc> {
    size_t operator()(const Vantorel::Core::RegLoc& loc) const noexcept { return loc.Hash(); }
};
