#include "core/base/TokenInfo.h"

#include "core/base/Handles.h"

#include <sddl.h>

namespace Vantorel::Core {

std::vector<unsigned char> ReadTokenInformation(HANDLE token, TOKEN_INFORMATION_CLASS kind) {
    DWORD size = 0;
    ::GetTokenInformation(token, kind, nullptr, 0, &size);
    std::vector<unsigned char> buffer(size);
    if (size == 0 || !::GetTokenInformation(token, kind, buffer.data(), size, &size)) return {};
    return buffer;
}

std::optional<std::wstring> SidText(PSID sid) {
    wchar_t* text = nullptr;
    if (!sid || !::ConvertSidToStringSidW(sid, &text)) return std::nullopt;
    const UniqueLocal owner(text);
    return std::wstring(text);
}

}  // namespace Vantorel::Core
