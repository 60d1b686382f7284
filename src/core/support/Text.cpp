#include "core/support/Text.h"

#include "core/support/Unicode.h"

#include <limits>

namespace Vantorel::Core::Text {
namespace {

constexpr char32_t kReplacement = 0xFFFD;

}  // namespace

void AppendCodePoint(std::wstring& out, char32_t cp) {
    if constexpr (sizeof(wchar_t) == 2) {
        if (cp >= 0x10000) {
            cp -= 0x10000;
            out.push_back(static_cast<wchar_t>(0xD800 + (cp >> 10)));
            out.push_back(static_cast<wchar_t>(0xDC00 + (cp & 0x3FF)));
            return;
        }
    }
    out.push_back(static_cast<wchar_t>(cp));
}

namespace {

// Characters that can end a line, or make a line show text in another order than it holds.
bool BreaksOneLine(char32_t c) {
    return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x2028 || c == 0x2029 || c == 0x061C || c == 0x200E ||
           c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

void AppendEscaped(std::wstring& out, char32_t c) {
    switch (c) {
        case L'\r': out += L"\\r"; return;
        case L'\n': out += L"\\n"; return;
        case L'\t': out += L"\\t"; return;
        default: break;
    }
    static constexpr wchar_t digits[] = L"0123456789ABCDEF";
    const int width = c > 0xFFFF ? 8 : 4;  // only where wchar_t has 32 bits
    out += width == 8 ? L"\\U" : L"\\u";
    for (int shift = 4 * (width - 1); shift >= 0; shift -= 4) out.push_back(digits[(c >> shift) & 15]);
}

}  // namespace

std::wstring FromUtf8(std::string_view s) {
    std::wstring out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto b0 = static_cast<unsigned char>(s[i]);
        if (b0 < 0x80) {
            out.push_back(static_cast<wchar_t>(b0));
            ++i;
            continue;
        }
        const int extra = b0 >= 0xF0 && b0 <= 0xF4 ? 3 : b0 >= 0xE0 && b0 < 0xF0 ? 2 : b0 >= 0xC2 && b0 < 0xE0 ? 1 : -1;
        if (extra < 0 || i + static_cast<size_t>(extra) >= s.size()) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        char32_t cp = b0 & (0x3F >> extra);
        bool ok = true;
        for (int k = 1; k <= extra; ++k) {
            const auto b = static_cast<unsigned char>(s[i + k]);
            if ((b & 0xC0) != 0x80) {
                ok = false;
                break;
            }
            cp = (cp << 6) | (b & 0x3F);
        }
        const char32_t minimum = extra == 1 ? 0x80 : extra == 2 ? 0x800 : 0x10000;
        if (!ok || cp < minimum || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(static_cast<wchar_t>(kReplacement));
            ++i;
            continue;
        }
        AppendCodePoint(out, cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out.push_back(static_cast<char>(cp));
    } else if (cp < 0x800) {
        out.push_back(static_cast<char>(0xC0 | (cp >> 6)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else if (cp < 0x10000) {
        out.push_back(static_cast<char>(0xE0 | (cp >> 12)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    } else {
        out.push_back(static_cast<char>(0xF0 | (cp >> 18)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 12) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | ((cp >> 6) & 0x3F)));
        out.push_back(static_cast<char>(0x80 | (cp & 0x3F)));
    }
}

std::string ToUtf8(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t cp = static_cast<char32_t>(text[i]);
        if constexpr (sizeof(wchar_t) == 2) {
            if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF) {
                cp = 0x10000 + ((cp - 0xD800) << 10) + (static_cast<char32_t>(text[i + 1]) - 0xDC00);
                ++i;
            } else if (cp >= 0xD800 && cp <= 0xDFFF) {
                cp = kReplacement;  // a lone surrogate cannot be written as UTF-8
            }
        } else if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) {
            cp = kReplacement;
        }
        AppendUtf8(out, cp);
    }
    return out;
}

std::wstring FromUtf16Le(std::string_view bytes) {
    std::wstring out;
    out.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
        char32_t unit = static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8;
        if constexpr (sizeof(wchar_t) != 2) {
            if (unit >= 0xD800 && unit <= 0xDBFF && i + 3 < bytes.size()) {
                const char32_t low = static_cast<unsigned char>(bytes[i + 2]) | static_cast<unsigned char>(bytes[i + 3]) << 8;
                if (low >= 0xDC00 && low <= 0xDFFF) {
                    out.push_back(static_cast<wchar_t>(0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00)));
                    i += 2;
                    continue;
                }
            }
            if (unit >= 0xD800 && unit <= 0xDFFF) unit = kReplacement;
        }
        out.push_back(static_cast<wchar_t>(unit));
    }
    return out;
}

std::string ToUtf16Le(std::wstring_view text) {
    std::string out;
    out.reserve(text.size() * 2);
    auto put = [&out](char32_t unit) {
        out.push_back(static_cast<char>(unit & 0xFF));
        out.push_back(static_cast<char>(unit >> 8));
    };
    for (wchar_t c : text) {
        char32_t cp = static_cast<char32_t>(c);
        if constexpr (sizeof(wchar_t) != 2) {
            if ((cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) cp = kReplacement;
            if (cp >= 0x10000) {
                cp -= 0x10000;
                put(0xD800 + (cp >> 10));
                put(0xDC00 + (cp & 0x3FF));
                continue;
            }
        }
        put(cp);
    }
    return out;
}

wchar_t ToUpper(wchar_t c) noexcept {
    if (c < 0x80) return (c >= L'a' && c <= L'z') ? static_cast<wchar_t>(c - 32) : c;
    if (c >= 0xD800 && c <= 0xDFFF) return c;
    return static_cast<wchar_t>(Unicode::SimpleUpper(static_cast<char32_t>(c)));
}

std::wstring ToUpper(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) c = ToUpper(c);
    return out;
}

std::wstring ToLower(std::wstring_view text) {
    std::wstring out(text);
    for (auto& c : out) {
        if (c >= 0xD800 && c <= 0xDFFF) continue;
        c = static_cast<wchar_t>(Unicode::SimpleLower(static_cast<char32_t>(c)));
    }
    return out;
}

bool IEquals(std::wstring_view a, std::wstring_view b) noexcept {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i] != b[i] && ToUpper(a[i]) != ToUpper(b[i])) return false;
    return true;
}

bool IStartsWith(std::wstring_view text, std::wstring_view prefix) noexcept {
    return text.size() >= prefix.size() && IEquals(text.substr(0, prefix.size()), prefix);
}

bool IEndsWith(std::wstring_view text, std::wstring_view suffix) noexcept {
    return text.size() >= suffix.size() && IEquals(text.substr(text.size() - suffix.size()), suffix);
}

size_t IFind(std::wstring_view text, std::wstring_view part, size_t from) noexcept {
    if (part.size() > text.size()) return std::wstring_view::npos;
    for (size_t i = from; i + part.size() <= text.size(); ++i)
        if (IEquals(text.substr(i, part.size()), part)) return i;
    return std::wstring_view::npos;
}

bool IContains(std::wstring_view text, std::wstring_view part) noexcept {
    return IFind(text, part) != std::wstring_view::npos;
}

int ICompare(std::wstring_view a, std::wstring_view b) noexcept {
    const size_t n = a.size() < b.size() ? a.size() : b.size();
    for (size_t i = 0; i < n; ++i) {
        const wchar_t x = ToUpper(a[i]), y = ToUpper(b[i]);
        if (x != y) return x < y ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

size_t IHash(std::wstring_view text) noexcept {
    // FNV-1a over the upper-cased code units.
    uint64_t h = 1469598103934665603ull;
    for (wchar_t c : text) {
        h ^= static_cast<uint64_t>(ToUpper(c));
        h *= 1099511628211ull;
    }
    return static_cast<size_t>(h);
}

bool IsWhiteSpace(wchar_t c) noexcept { return Unicode::IsWhiteSpace(static_cast<char32_t>(c)); }

bool IsBlank(std::wstring_view text) noexcept {
    for (wchar_t c : text)
        if (!IsWhiteSpace(c)) return false;
    return true;
}

std::wstring_view TrimStart(std::wstring_view text) noexcept {
    size_t i = 0;
    while (i < text.size() && IsWhiteSpace(text[i])) ++i;
    return text.substr(i);
}

std::wstring_view TrimEnd(std::wstring_view text) noexcept {
    size_t n = text.size();
    while (n > 0 && IsWhiteSpace(text[n - 1])) --n;
    return text.substr(0, n);
}

std::wstring_view Trim(std::wstring_view text) noexcept { return TrimEnd(TrimStart(text)); }

std::optional<int64_t> ParseInt64(std::wstring_view text) noexcept {
    std::wstring_view t = Trim(text);
    if (t.empty()) return std::nullopt;
    bool negative = false;
    if (t[0] == L'+' || t[0] == L'-') {
        negative = t[0] == L'-';
        t.remove_prefix(1);
    }
    if (t.empty()) return std::nullopt;
    uint64_t value = 0;
    const uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1
                                    : static_cast<uint64_t>(std::numeric_limits<int64_t>::max());
    for (wchar_t c : t) {
        if (c < L'0' || c > L'9') return std::nullopt;
        const uint64_t digit = static_cast<uint64_t>(c - L'0');
        if (value > (limit - digit) / 10) return std::nullopt;
        value = value * 10 + digit;
    }
    if (negative) return value == limit ? std::numeric_limits<int64_t>::min() : -static_cast<int64_t>(value);
    return static_cast<int64_t>(value);
}

std::optional<int32_t> ParseInt32(std::wstring_view text) noexcept {
    auto v = ParseInt64(text);
    if (!v || *v < std::numeric_limits<int32_t>::min() || *v > std::numeric_limits<int32_t>::max())
        return std::nullopt;
    return static_cast<int32_t>(*v);
}

std::wstring ReplaceAll(std::wstring_view text, std::wstring_view from, std::wstring_view to) {
    std::wstring out;
    if (from.empty()) return std::wstring(text);
    size_t pos = 0;
    for (;;) {
        size_t hit = text.find(from, pos);
        if (hit == std::wstring_view::npos) break;
        out.append(text.substr(pos, hit - pos)).append(to);
        pos = hit + from.size();
    }
    out.append(text.substr(pos));
    return out;
}

std::wstring OneLine(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c >= 0xD800 && c <= 0xDFFF) {
            const bool paired = sizeof(wchar_t) == 2 && c <= 0xDBFF && i + 1 < text.size() &&
                                static_cast<char32_t>(text[i + 1]) >= 0xDC00 && static_cast<char32_t>(text[i + 1]) <= 0xDFFF;
            if (paired) {
                out.append(text.substr(i, 2));
                ++i;
            } else {
                AppendEscaped(out, c);
            }
        } else if (BreaksOneLine(c) || c > 0x10FFFF) {
            AppendEscaped(out, c);
        } else {
            out.push_back(text[i]);
        }
    }
    return out;
}

std::wstring Shown(std::wstring_view text, size_t limit) {
    std::wstring shown = OneLine(text);
    if (shown.size() <= limit) return shown;
    size_t cut = limit;
    if (cut > 0 && static_cast<char32_t>(shown[cut - 1]) >= 0xD800 && static_cast<char32_t>(shown[cut - 1]) <= 0xDBFF) --cut;
    shown.resize(cut);
    return shown + L"\u2026";
}

}  // namespace Vantorel::Core::Text
