#include "core/base/ShellCodes.h"

#include <array>
#include <utility>

namespace Vantorel::Core::ShellCodes {
namespace {

// The copy engine's codes (sherrors.h) that a deletion with the Recycle Bin allowed can end
// with, and E_ABORT, with which the shell reports an item the program stopped.
constexpr std::array<std::pair<uint32_t, const wchar_t*>, 12> kTexts{{
    {0x80004004u, WouldDeletePermanently},                                       // E_ABORT
    {0x80270000u, L"the operation was cancelled"},                               // USER_CANCELLED
    {0x80270001u, L"the operation was cancelled"},                               // CANCELLED
    {0x80270002u, L"it needs administrator rights that were not granted"},       // REQUIRES_ELEVATION
    {0x8027001Du, L"its path is too deep for the Recycle Bin"},                  // PATH_TOO_DEEP_SRC
    {0x80270021u, L"access to it was denied"},                                   // ACCESS_DENIED_SRC
    {0x80270023u, L"it could not be found"},                                     // PATH_NOT_FOUND_SRC
    {0x80270027u, L"it is in use by another program"},                           // SHARING_VIOLATION_SRC
    {0x80270036u, WouldDeletePermanently},                                       // RECYCLE_FORCE_NUKE
    {0x80270037u, WouldDeletePermanently},                                       // RECYCLE_SIZE_TOO_BIG
    {0x80270038u, L"its path is too long for the Recycle Bin"},                  // RECYCLE_PATH_TOO_LONG
    {0x8027003Au, L"its drive has no Recycle Bin"},                              // RECYCLE_BIN_NOT_FOUND
}};

}  // namespace

std::optional<std::wstring> Text(int32_t code) {
    for (const auto& [value, text] : kTexts)
        if (value == static_cast<uint32_t>(code)) return std::wstring(text);
    return std::nullopt;
}

}  // namespace Vantorel::Core::ShellCodes
