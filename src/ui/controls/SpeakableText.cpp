#include "ui/controls/SpeakableText.h"

#include <algorithm>

namespace Vantorel::Ui {
namespace {

constexpr wchar_t Bullet = L'\u2022';

bool IsSpace(wchar_t c) { return c == L' ' || c == L'\t' || c == L'\u00A0'; }
bool IsBreak(wchar_t c) { return c == L'\r' || c == L'\n'; }

void TrimTrailingSpaces(std::wstring& text) {
    while (!text.empty() && IsSpace(text.back())) text.pop_back();
}

}  // namespace

std::wstring SpeakableText(std::wstring_view shown) {
    std::wstring out;
    out.reserve(shown.size());
    for (size_t i = 0; i < shown.size(); ++i) {
        if (shown[i] != Bullet) {
            out += shown[i];
            continue;
        }
        // The spaces around the bullet go with it.
        size_t next = i + 1;
        while (next < shown.size() && IsSpace(shown[next])) ++next;
        i = next - 1;
        TrimTrailingSpaces(out);
        const bool opensLine = out.empty() || out.back() == L'\n' || out.back() == L'\r';
        const bool endsLine = next == shown.size() || shown[next] == L'\r' || shown[next] == L'\n';
        if (opensLine || endsLine) continue;
        const wchar_t last = out.back();
        out += last == L',' || last == L'.' || last == L':' || last == L';' ? L" " : L", ";
    }
    // Empty lines before the first line of text or after the last paint nothing (an error
    // text from Windows ends with a line break): they are not read either.
    const auto blank = [](wchar_t c) { return IsSpace(c) || IsBreak(c); };
    while (!out.empty() && blank(out.back())) out.pop_back();
    const size_t text = static_cast<size_t>(std::find_if_not(out.begin(), out.end(), blank) - out.begin());
    const size_t lineStart = out.find_last_of(L"\r\n", text == 0 ? std::wstring::npos : text - 1);
    if (text > 0 && lineStart != std::wstring::npos) out.erase(0, lineStart + 1);
    return out;
}

}  // namespace Vantorel::Ui
