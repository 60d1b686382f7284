#pragma once
// Reading and writing the registry through RegLoc (always the 64-bit view): the accounts whose
// hives are loaded, the software roots, names, values, and key trees deleted without following
// registry links.

#include "core/registry/RegLoc.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

struct UserProfile {
    std::optional<std::wstring> Sid;  // none for the running account's profile when it is not listed
    std::wstring Folder;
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
    // The local, domain and cloud accounts' profile folders that Windows lists and that exist,
    // then the running account's own when it is not among them.
    [[nodiscard]] static std::vector<UserProfile> UserProfiles();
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
