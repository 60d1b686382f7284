#pragma once
// What a plain Win32 path names, against the exact names an item was reached by. Windows
// rewrites a plain path before it opens anything: it drops trailing dots and blanks from the
// last name and a trailing dot from a folder name on the way, and reads a reserved device name
// (CON, NUL, COM1 and the like, with or without an extension) as that device. Such names exist
// on NTFS (made through "\\?\" paths, WSL, archive tools, or by software that wants to be hard
// to remove); only an exact "\\?\" path reaches them. A tool that takes a plain path (the
// shell's Recycle Bin) must be handed only a path whose plain reading is exactly its names,
// or it acts, elevated, on the item beside the one that was checked. No Windows here.

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::Win32Names {

// Nothing when Windows reads the plain path (in the normal form of PathUtil::Normalize: a
// drive, then names) as exactly its names; else why not (English, one of the texts below).
[[nodiscard]] std::optional<std::wstring> PlainPathDiffers(std::wstring_view normalPath);

// The reasons, as the program's own texts (they have their translations).
inline constexpr const wchar_t* EndsInDotOrBlank =
    L"a name on its path ends in a dot or a space, so Windows would take the path for another item";
inline constexpr const wchar_t* DeviceName =
    L"a name on its path is one Windows keeps for a device (such as NUL or COM1)";
inline constexpr const wchar_t* RewrittenCharacter =
    L"its path holds a character that Windows reads differently in a plain path";

// Whether one name is a device name for Windows: CON, PRN, AUX, NUL, CONIN$, CONOUT$, COM0-9,
// LPT0-9 and COM or LPT followed by a superscript 1, 2 or 3, in any case, alone or followed by
// blanks, an extension or a stream part.
[[nodiscard]] bool IsDeviceName(std::wstring_view name) noexcept;

}  // namespace Vantorel::Core::Win32Names
