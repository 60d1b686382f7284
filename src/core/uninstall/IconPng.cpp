// The PNG writer behind IconExtractor: truecolour with alpha, no filter, one zlib stream.
#include "core/uninstall/IconExtractor.h"

#include <zlib.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

constexpr std::array<uint32_t, 256> kCrcTable = IconExtractor::MakeCrcTable();

uint32_t UpdateCrc(uint32_t crc, std::span<const uint8_t> bytes) noexcept {
    for (const uint8_t b : bytes) crc = kCrcTable[(crc ^ b) & 0xFF] ^ (crc >> 8);
    return crc;
}

// Ends the compressor on every way out.
class Deflater {
public:
    Deflater() {
        // Level 1: the images are tiny and decoded once, so speed matters more than size.
        if (deflateInit2(&stream_, 1, Z_DEFLATED, 15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
            throw std::runtime_error("zlib could not start");
    }
    ~Deflater() { deflateEnd(&stream_); }
    Deflater(const Deflater&) = delete;
    Deflater& operator=(const Deflater&) = delete;

    IconExtractor::Bytes Compress(const IconExtractor::Bytes& raw) {
        IconExtractor::Bytes out(deflateBound(&stream_, static_cast<uLong>(raw.size())));
        stream_.next_in = const_cast<Bytef*>(raw.data());
        stream_.avail_in = static_cast<uInt>(raw.size());
        stream_.next_out = out.data();
        stream_.avail_out = static_cast<uInt>(out.size());
        if (deflate(&stream_, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib could not compress");
        out.resize(stream_.total_out);
        return out;
    }

private:
    z_stream stream_{};
};

}  // namespace

void IconExtractor::WriteBE(Bytes& bytes, size_t offset, uint32_t value) noexcept {
    bytes[offset] = static_cast<uint8_t>(value >> 24);
    bytes[offset + 1] = static_cast<uint8_t>(value >> 16);
    bytes[offset + 2] = static_cast<uint8_t>(value >> 8);
    bytes[offset + 3] = static_cast<uint8_t>(value);
}

void IconExtractor::Chunk(Bytes& out, std::string_view type, std::span<const uint8_t> data) {
    const size_t start = out.size();
    out.resize(start + 8);
    WriteBE(out, start, static_cast<uint32_t>(data.size()));
    for (size_t i = 0; i < 4; ++i) out[start + 4 + i] = static_cast<uint8_t>(type[i]);
    out.insert(out.end(), data.begin(), data.end());
    uint32_t crc = 0xFFFFFFFFu;
    crc = UpdateCrc(crc, std::span<const uint8_t>(out.data() + start + 4, 4));
    crc = UpdateCrc(crc, data);
    const size_t end = out.size();
    out.resize(end + 4);
    WriteBE(out, end, ~crc);
}

IconExtractor::Bytes IconExtractor::EncodePng(std::span<const uint8_t> pixels, int width, int height) {
    if (width < 0 || height < 0 || pixels.size() != static_cast<size_t>(width) * static_cast<size_t>(height) * 4)
        throw std::invalid_argument("pixel count does not match the image size");
    const size_t stride = static_cast<size_t>(width) * 4;
    Bytes raw(static_cast<size_t>(height) * (stride + 1));
    for (size_t y = 0; y < static_cast<size_t>(height); ++y) {
        uint8_t* row = raw.data() + y * (stride + 1);
        row[0] = 0;  // filter type None
        const uint8_t* source = pixels.data() + y * stride;
        for (size_t x = 0; x < stride; x += 4) {
            row[1 + x] = source[x + 2];
            row[2 + x] = source[x + 1];
            row[3 + x] = source[x];
            row[4 + x] = source[x + 3];
        }
    }
    const Bytes compressed = Deflater().Compress(raw);

    Bytes header(13);
    WriteBE(header, 0, static_cast<uint32_t>(width));
    WriteBE(header, 4, static_cast<uint32_t>(height));
    header[8] = 8;   // bit depth
    header[9] = 6;   // truecolour with alpha
    header[10] = 0;  // deflate
    header[11] = 0;  // adaptive filtering
    header[12] = 0;  // no interlace

    Bytes png = {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A};
    Chunk(png, "IHDR", header);
    Chunk(png, "IDAT", compressed);
    Chunk(png, "IEND", {});
    return png;
}

}  // namespace Vantorel::Core
