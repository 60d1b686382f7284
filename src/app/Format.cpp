#include "app/Format.h"

namespace Vantorel::FormatDetail {

std::wstring Fill(std::wstring_view pattern, std::span<const std::wstring> args) {
    std::wstring out;
    out.reserve(pattern.size() + 16);
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == L'{' && i + 2 < pattern.size() && pattern[i + 2] == L'}') {
            const wchar_t digit = pattern[i + 1];
            if (digit >= L'0' && digit <= L'2' && static_cast<size_t>(digit - L'0') < args.size()) {
                out += args[static_cast<size_t>(digit - L'0')];
                i += 2;
                continue;
            }
        }
        out.push_back(pattern[i]);
    }
    return out;
}

}  // namespace Vantorel::FormatDetail
