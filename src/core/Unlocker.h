#pragma once
// Ownership and access reset for what resists deletion: BUILTIN\Administrators becomes the
// owner and a protected access list grants full access to Administrators and LocalSystem only.

#include "core/RegLoc.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class Unlocker {
public:
    // The extended-length form that Windows takes past 260 characters and without rewriting
    // names: "D:\a" → "\\?\D:\a", "\\srv\share\f" → "\\?\UNC\srv\share\f"; a path already in
    // that form is kept.
    [[nodiscard]] static std::wstring Long(std::wstring_view path);
    // The inverse of Long; other paths are kept as they are.
    [[nodiscard]] static std::wstring Short(std::wstring_view path);

    // Enables the take-ownership, restore, backup, security and debug privileges, once per process.
    static void EnsurePrivileges();

    // The owner and the two access lists, built once on first use.
    struct Acls {
        std::vector<uint8_t> Administrators;  // SID S-1-5-32-544
        std::vector<uint8_t> LocalSystem;     // SID S-1-5-18
        std::vector<uint8_t> Inheritable;     // entries inherited by subfolders, files and subkeys
        std::vector<uint8_t> Plain;           // entries for a file
    };
    [[nodiscard]] static const Acls& BuildAcls();
    // Revision 2; an allow entry with mask 0x001F01FF for each SID, Administrators first.
    [[nodiscard]] static std::vector<uint8_t> Acl(const std::vector<uint8_t>& administrators,
                                                  const std::vector<uint8_t>& localSystem, uint8_t entryFlags);

    // The key and all keys below it, parents before their subkeys; the subkeys are listed only
    // after their parent's access list was reset. The callers learn the outcome from their retry.
    static void TakeRegistryOwnership(const RegLoc& location);
};

}  // namespace Vantorel::Core
