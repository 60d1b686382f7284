#pragma once
// Builds shell link files byte by byte for the shortcut reader's tests, so each field can be
// placed, cut short or made hostile on purpose.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Fixture {

class LnkBytes {
public:
    using Bytes = std::vector<uint8_t>;

    static void Put32(Bytes& b, size_t at, uint32_t v) {
        if (b.size() < at + 4) b.resize(at + 4);
        for (int i = 0; i < 4; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
    }
    static void Add16(Bytes& b, uint16_t v) {
        b.push_back(static_cast<uint8_t>(v));
        b.push_back(static_cast<uint8_t>(v >> 8));
    }
    static void Add32(Bytes& b, uint32_t v) { Put32(b, b.size(), v); }
    static void AddUtf16(Bytes& b, std::u16string_view text) {
        for (char16_t c : text) Add16(b, static_cast<uint16_t>(c));
    }
    static void AddAnsi(Bytes& b, std::string_view text) { b.insert(b.end(), text.begin(), text.end()); }

    // Header: size 76, flags at 20, the rest zero.
    static Bytes Header(uint32_t flags) {
        Bytes b(76, 0);
        Put32(b, 0, 76);
        Put32(b, 20, flags);
        return b;
    }

    // An ID list of `size` bytes of zeros after its size field.
    static void AddIdList(Bytes& b, uint16_t size) {
        Add16(b, size);
        b.insert(b.end(), size, 0);
    }

    // LinkInfo with VolumeIDAndLocalBasePath: header of 0x24 with a UTF-16 path, or of 0x1C
    // with a single-byte path only.
    static void AddLinkInfo(Bytes& b, std::string_view ansiPath, std::u16string_view unicodePath, bool unicodeHeader) {
        const size_t start = b.size();
        const uint32_t headerSize = unicodeHeader ? 0x24 : 0x1C;
        b.resize(start + headerSize, 0);
        Put32(b, start + 4, headerSize);
        Put32(b, start + 8, 1);
        Put32(b, start + 16, static_cast<uint32_t>(b.size() - start));
        AddAnsi(b, ansiPath);
        b.push_back(0);
        if (unicodeHeader) {
            Put32(b, start + 28, static_cast<uint32_t>(b.size() - start));
            AddUtf16(b, unicodePath);
            Add16(b, 0);
        }
        Put32(b, start, static_cast<uint32_t>(b.size() - start));
    }

    static void AddString(Bytes& b, std::u16string_view text) {
        Add16(b, static_cast<uint16_t>(text.size()));
        AddUtf16(b, text);
    }
    static void AddAnsiString(Bytes& b, std::string_view text) {
        Add16(b, static_cast<uint16_t>(text.size()));
        AddAnsi(b, text);
    }

    // An environment (0xA0000001) or icon-environment (0xA0000007) block of 788 bytes.
    static void AddEnvironmentBlock(Bytes& b, uint32_t signature, std::string_view ansi, std::u16string_view unicode) {
        const size_t start = b.size();
        b.resize(start + 788, 0);
        Put32(b, start, 788);
        Put32(b, start + 4, signature);
        for (size_t i = 0; i < ansi.size() && i < 259; ++i) b[start + 8 + i] = static_cast<uint8_t>(ansi[i]);
        for (size_t i = 0; i < unicode.size() && i < 259; ++i) {
            b[start + 268 + 2 * i] = static_cast<uint8_t>(unicode[i]);
            b[start + 269 + 2 * i] = static_cast<uint8_t>(unicode[i] >> 8);
        }
    }
    static void AddTerminal(Bytes& b) { Add32(b, 0); }
};

}  // namespace Vantorel::Fixture
