#pragma once
// The small picture shown beside each installed program: found where the registration says
// (DisplayIcon, the Windows Installer product icon, the uninstaller), drawn by Windows into a
// 32-bit bitmap, its transparency repaired, and written as PNG by a small encoder of our own.

#include <windows.h>

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

struct ProgramEntry;

class IconExtractor {
public:
    using Bytes = std::vector<uint8_t>;

    // A .png named as an icon is handed over whole; a program icon is a few kilobytes, so a
    // file past this size is not read at all.
    static constexpr size_t MaxPngFileBytes = 4u << 20;

    // PNG bytes of the program's icon at size × size, or nothing.
    [[nodiscard]] static std::optional<Bytes> ForProgram(const ProgramEntry& entry, int size);
    // Offers each icon location in turn until `take` returns true; later locations are not
    // even worked out then (the Windows Installer one needs a registry read).
    static void Candidates(const ProgramEntry& entry, const std::function<bool(const std::wstring&)>& take);
    // "path", "path,index" or "\"path\",index"; a .png file's own bytes, else the icon drawn as PNG.
    [[nodiscard]] static std::optional<Bytes> FromFile(std::wstring_view location, int size);

    [[nodiscard]] static std::optional<Bytes> Render(HICON icon, int size);
    // size × size pixels, rows top-down, each blue, green, red, alpha.
    [[nodiscard]] static std::optional<Bytes> Draw(HICON icon, int size, UINT drawFlags);

    // Pixel repair, in place. DrawIconEx leaves a 32-bit icon premultiplied by its alpha;
    // PNG wants straight colour.
    static void StraightenAlpha(Bytes& pixels) noexcept;
    // An icon without alpha keeps its transparency in the AND mask (white = transparent).
    static void AlphaFromMask(Bytes& pixels, const std::optional<Bytes>& mask) noexcept;

    // A complete PNG file (RGBA, 8 bits, one IDAT) of width × height bitmap pixels.
    [[nodiscard]] static Bytes EncodePng(std::span<const uint8_t> pixels, int width, int height);
    // Appends one chunk: length, type, data, CRC-32 over type and data.
    static void Chunk(Bytes& out, std::string_view type, std::span<const uint8_t> data);
    static void WriteBE(Bytes& bytes, size_t offset, uint32_t value) noexcept;
    [[nodiscard]] static constexpr std::array<uint32_t, 256> MakeCrcTable() noexcept {
        std::array<uint32_t, 256> table{};
        for (uint32_t n = 0; n < 256; ++n) {
            uint32_t c = n;
            for (int k = 0; k < 8; ++k) c = (c >> 1) ^ ((c & 1) ? 0xEDB88320u : 0u);
            table[n] = c;
        }
        return table;
    }
};

}  // namespace Vantorel::Core
