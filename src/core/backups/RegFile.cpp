#include "core/backups/RegFile.h"

#include "core/support/Text.h"

#include <array>

namespace Vantorel::Core::RegFile {
namespace {

// The registry's type numbers (winnt.h), written here so that this file needs no Windows header.
constexpr uint32_t kSz = 1, kBinary = 3, kDword = 4;

constexpr size_t kWrapColumn = 76;

constexpr std::array<wchar_t, 512> MakeHexPairs() {
    std::array<wchar_t, 512> pairs{};
    constexpr wchar_t digits[] = L"0123456789abcdef";
    for (size_t i = 0; i < 256; ++i) {
        pairs[2 * i] = digits[i >> 4];
        pairs[2 * i + 1] = digits[i & 15];
    }
    return pairs;
}
constexpr auto kHexPairs = MakeHexPairs();

uint32_t Unit(std::string_view data, size_t index) {
    return static_cast<unsigned char>(data[2 * index]) | static_cast<unsigned char>(data[2 * index + 1]) << 8;
}

// True when `"text"` imports back to exactly these bytes: even length, one NUL at the very end
// and nowhere else, no CR or LF (a quoted text cannot hold a line break that every importer
// reads back), and no lone surrogate.
bool IsPlainText(std::string_view data) {
    if (data.size() < 2 || data.size() % 2 != 0) return false;
    const size_t units = data.size() / 2;
    if (Unit(data, units - 1) != 0) return false;
    for (size_t i = 0; i + 1 < units; ++i) {
        const uint32_t u = Unit(data, i);
        if (u == 0 || u == L'\r' || u == L'\n') return false;
        if (u >= 0xD800 && u <= 0xDBFF) {
            if (i + 2 >= units) return false;
            const uint32_t low = Unit(data, i + 1);
            if (low < 0xDC00 || low > 0xDFFF) return false;
            ++i;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            return false;
        }
    }
    return true;
}

std::wstring HexTypePrefix(uint32_t type) {
    if (type == kBinary) return L"hex:";
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring number;
    do {
        number.insert(number.begin(), digits[type & 15]);
        type >>= 4;
    } while (type != 0);
    return L"hex(" + number + L"):";
}

}  // namespace

std::wstring Escape(std::wstring_view text) {
    std::wstring out;
    out.reserve(text.size() + 8);
    for (wchar_t c : text) {
        switch (c) {
            case L'\\': out += L"\\\\"; break;
            case L'"': out += L"\\\""; break;
            case L'\r': out += L"\\r"; break;
            case L'\n': out += L"\\n"; break;
            default: out.push_back(c);
        }
    }
    return out;
}

void AppendHex(std::wstring& out, std::wstring_view prefix, std::string_view bytes, size_t startColumn) {
    out += prefix;
    size_t column = startColumn;
    out.reserve(out.size() + bytes.size() * 3 + bytes.size() / 24 * 5);
    for (size_t i = 0; i < bytes.size(); ++i) {
        const auto b = static_cast<unsigned char>(bytes[i]);
        out.push_back(kHexPairs[2 * b]);
        out.push_back(kHexPairs[2 * b + 1]);
        column += 2;
        if (i + 1 == bytes.size()) break;
        out.push_back(L',');
        ++column;
        if (column > kWrapColumn) {
            out += L"\\\r\n  ";
            column = 2;
        }
    }
}

namespace {

// "@" for the default value, else the escaped name between double quotes; its length.
size_t AppendName(std::wstring& out, std::wstring_view name) {
    const size_t lineStart = out.size();
    if (name.empty()) {
        out.push_back(L'@');
    } else {
        out.push_back(L'"');
        out += Escape(name);
        out.push_back(L'"');
    }
    return out.size() - lineStart;
}

}  // namespace

void AppendValue(std::wstring& out, std::wstring_view name, uint32_t type, std::string_view data) {
    const size_t nameLength = AppendName(out, name);
    out.push_back(L'=');
    if (type == kSz && IsPlainText(data)) {
        out.push_back(L'"');
        out += Escape(Text::FromUtf16Le(data.substr(0, data.size() - 2)));
        out.push_back(L'"');
    } else if (type == kDword && data.size() == 4) {
        out += L"dword:";
        for (size_t i = 4; i-- > 0;) {
            const auto b = static_cast<unsigned char>(data[i]);
            out.push_back(kHexPairs[2 * b]);
            out.push_back(kHexPairs[2 * b + 1]);
        }
    } else {
        // hex(2), hex(7) and hex(b) too: expandable texts, lists and QWORDs have no text form that
        // keeps every byte (a missing terminator, empty strings in a list, an odd length).
        const std::wstring prefix = HexTypePrefix(type);
        AppendHex(out, prefix, data, nameLength + 1 + prefix.size());
    }
    out += L"\r\n";
}

void AppendDeletion(std::wstring& out, std::wstring_view name) {
    AppendName(out, name);
    out += L"=-\r\n";
}

bool CanNameKey(std::wstring_view name) noexcept {
    return name.find_first_of(std::wstring_view(L"\r\n\0", 3)) == std::wstring_view::npos;
}

}  // namespace Vantorel::Core::RegFile
