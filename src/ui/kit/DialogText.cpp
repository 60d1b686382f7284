#include "ui/kit/DialogText.h"

#include <algorithm>

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Invariant.h"

namespace Vantorel::Ui::DialogText {

Capped FirstOf(const std::vector<std::wstring>& items, size_t max, std::wstring_view mark) {
    Capped capped;
    const size_t shown = std::min(items.size(), max);
    capped.lines.reserve(shown);
    for (size_t i = 0; i < shown; ++i) capped.lines.push_back(std::wstring(mark) + items[i]);
    capped.more = items.size() - shown;
    return capped;
}

std::wstring AndMore(size_t more) { return more > 0 ? Format(L::T(L"... and {0} more"), more) : std::wstring(); }

std::wstring PlusMore(size_t more) {
    return more > 0 ? L"  + " + Core::Invariant::Integer(static_cast<int64_t>(more)) : std::wstring();
}

std::wstring BulletLines(const std::vector<std::wstring>& items) {
    std::wstring text;
    for (const auto& item : items) {
        if (!text.empty()) text += L'\n';
        text += Bullet;
        text += item;
    }
    return text;
}

std::wstring FirstLines(const std::vector<std::wstring>& items, size_t max) {
    const Capped capped = FirstOf(items, max, L"");
    std::wstring text;
    for (const auto& line : capped.lines) {
        if (!text.empty()) text += L'\n';
        text += line;
    }
    if (capped.more > 0) text += L"\n\u2026";
    return text;
}

}  // namespace Vantorel::Ui::DialogText
