#pragma once
// What the shell's file operation means by the codes it gives for an item it would not put in
// the Recycle Bin, where Windows itself has no text for them (its copy engine's own codes). The
// texts are English keys of the text table; the pages translate them where they show them.

#include <cstdint>
#include <optional>
#include <string>

namespace Vantorel::Core::ShellCodes {

// The Recycle Bin would not keep the item, so the shell would delete it for good: the program
// stopped it, or the shell said so itself.
inline constexpr const wchar_t* WouldDeletePermanently =
    L"Windows would delete it permanently (its drive has no Recycle Bin, or it is too large for it)";
// The shell finished without an error but did not report the item in the Recycle Bin.
inline constexpr const wchar_t* NotReported = L"the shell did not report it in the Recycle Bin";

// The text for one of the copy engine's codes; nothing for a code Windows can describe itself.
[[nodiscard]] std::optional<std::wstring> Text(int32_t code);

}  // namespace Vantorel::Core::ShellCodes
