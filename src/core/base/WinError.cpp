#include "core/base/WinError.h"

#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"

namespace Vantorel::Core {

std::wstring ErrorMessage(DWORD code) {
    wchar_t* buffer = nullptr;
    const DWORD length = ::FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr, code,
        MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US), reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    UniqueLocal owner(buffer);
    if (length == 0 || !buffer) {
        // No English text installed: take the user's language rather than nothing.
        if (::FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                             nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr) == 0 ||
            !buffer)
            return L"Windows error " + Invariant::Integer(code);
        owner.reset(buffer);
    }
    return std::wstring(Text::TrimEnd(buffer));
}

}  // namespace Vantorel::Core
