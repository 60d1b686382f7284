#include "core/base/Win32Names.h"

#include <algorithm>
#include <array>

namespace Vantorel::Core::Win32Names {
namespace {

bool IsBlank(wchar_t c) noexcept { return c == L' '; }

wchar_t AsciiUpper(wchar_t c) noexcept { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

bool SameAscii(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
    return true;
}

// Characters a plain path parse turns into something else (a separator, a stream, a wildcard
// the shell expands) or refuses: the normal form has none of them, but the rule does not lean
// on its caller.
bool IsRewritten(wchar_t c) noexcept {
    return c < 0x20 || c == L'/' || c == L':' || c == L'*' || c == L'?' || c == L'"' || c == L'<' || c == L'>' ||
           c == L'|';
}

bool IsDriveRoot(std::wstring_view path) noexcept {
    const wchar_t drive = AsciiUpper(path.empty() ? L'\0' : path[0]);
    return path.size() >= 3 && drive >= L'A' && drive <= L'Z' && path[1] == L':' && path[2] == L'\\';
}

}  // namespace

bool IsDeviceName(std::wstring_view name) noexcept {
    // Windows looks at the part before the first dot or colon, without the blanks that end it.
    std::wstring_view base = name.substr(0, std::min(name.find_first_of(L".:"), name.size()));
    while (!base.empty() && IsBlank(base.back())) base.remove_suffix(1);
    while (!base.empty() && IsBlank(base.front())) base.remove_prefix(1);
    static constexpr std::array<std::wstring_view, 6> kDevices = {L"CON", L"PRN", L"AUX", L"NUL", L"CONIN$", L"CONOUT$"};
    for (const std::wstring_view device : kDevices)
        if (SameAscii(base, device)) return true;
    if (base.size() != 4 || !(SameAscii(base.substr(0, 3), L"COM") || SameAscii(base.substr(0, 3), L"LPT"))) return false;
    const wchar_t number = base[3];
    // Windows counts the superscript digits of Latin-1 as digits here.
    return (number >= L'0' && number <= L'9') || number == L'\u00B9' || number == L'\u00B2' || number == L'\u00B3';
}

std::optional<std::wstring> PlainPathDiffers(std::wstring_view normalPath) {
    if (!IsDriveRoot(normalPath)) return std::wstring(RewrittenCharacter);
    std::wstring_view rest = normalPath.substr(3);
    while (!rest.empty()) {
        const size_t end = std::min(rest.find(L'\\'), rest.size());
        const std::wstring_view name = rest.substr(0, end);
        // An empty name (a doubled separator, one at the end) is merged away by the parse.
        if (name.empty()) return std::wstring(RewrittenCharacter);
        for (const wchar_t c : name)
            if (IsRewritten(c)) return std::wstring(RewrittenCharacter);
        // Dropped from the last name; a folder on the way loses its last dot, and blanks there
        // are not worth the risk of a Windows version that drops them too.
        if (name.back() == L'.' || IsBlank(name.back())) return std::wstring(EndsInDotOrBlank);
        if (IsDeviceName(name)) return std::wstring(DeviceName);
        if (end == rest.size()) break;
        rest.remove_prefix(end + 1);
        if (rest.empty()) return std::wstring(RewrittenCharacter);
    }
    return std::nullopt;
}

}  // namespace Vantorel::Core::Win32Names
