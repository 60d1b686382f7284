#pragma once
// Where an installed-program registration lives. Portable: pages' window-free models use it.

#include <cstdint>

namespace Vantorel::Core {

enum class ProgramScope : int32_t {
    Machine64 = 0,  // HKLM 64-bit uninstall key; also machine-wide Windows Installer records
    Machine32 = 1,  // HKLM WOW6432Node uninstall key
    User = 2,       // a loaded user hive (both of its uninstall keys); also per-user Installer records
};

// "Machine64", "Machine32", "User": the member names, which appear in texts.
[[nodiscard]] const wchar_t* ScopeName(ProgramScope scope) noexcept;

}  // namespace Vantorel::Core
