// The byte-level half of LnkReader: no Windows headers, so it is also built natively and
// run against every truncation of its fixtures under AddressSanitizer.
#include "core/shell/LnkReader.h"

#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

constexpr uint32_t kHasLinkTargetIdList = 0x1;
constexpr uint32_t kHasLinkInfo = 0x2;
constexpr uint32_t kHasName = 0x4;
constexpr uint32_t kHasRelativePath = 0x8;
constexpr uint32_t kHasWorkingDir = 0x10;
constexpr uint32_t kHasArguments = 0x20;
constexpr uint32_t kHasIconLocation = 0x40;
constexpr uint32_t kIsUnicode = 0x80;
constexpr uint32_t kVolumeIdAndLocalBasePath = 0x1;
constexpr uint32_t kEnvironmentBlock = 0xA0000001;
constexpr uint32_t kIconEnvironmentBlock = 0xA0000007;
constexpr int64_t kEnvironmentBlockSize = 788;
constexpr int32_t kMaxPathChars = 32767;
constexpr int32_t kTargetChars = 260;

// Only called after the caller checked that the bytes are there.
uint32_t U32(std::span<const uint8_t> b, int64_t at) noexcept {
    const auto i = static_cast<size_t>(at);
    return uint32_t(b[i]) | uint32_t(b[i + 1]) << 8 | uint32_t(b[i + 2]) << 16 | uint32_t(b[i + 3]) << 24;
}

uint16_t U16(std::span<const uint8_t> b, int64_t at) noexcept {
    const auto i = static_cast<size_t>(at);
    return static_cast<uint16_t>(b[i] | b[i + 1] << 8);
}

bool Has(std::span<const uint8_t> b, int64_t at, int64_t count) noexcept {
    return at >= 0 && count >= 0 && at <= static_cast<int64_t>(b.size()) && count <= static_cast<int64_t>(b.size()) - at;
}

std::wstring FromUtf16(std::span<const uint8_t> b, int64_t at, size_t units) {
    return Text::FromUtf16Le(std::string_view(reinterpret_cast<const char*>(b.data() + at), 2 * units));
}

void ReadLinkInfo(std::span<const uint8_t> b, int64_t& pos, LnkData& data) {
    const uint32_t infoSize = U32(b, pos);
    const uint32_t headerSize = U32(b, pos + 4);
    const uint32_t infoFlags = U32(b, pos + 8);
    const uint32_t localOffset = U32(b, pos + 16);
    if (infoFlags & kVolumeIdAndLocalBasePath) {
        std::optional<std::wstring> path;
        if (headerSize >= 36 && Has(b, pos, 32)) {
            const uint32_t unicodeOffset = U32(b, pos + 28);
            if (unicodeOffset > 0) path = LnkReader::ReadZ(b, pos + unicodeOffset, true, kMaxPathChars);
        }
        if ((!path || path->empty()) && localOffset > 0)
            path = LnkReader::ReadZ(b, pos + localOffset, false, kMaxPathChars);
        if (path) data.LocalBasePath = *path;
    }
    pos += infoSize;
}

// False when a string runs past the end: the remaining strings are not read.
bool ReadString(std::span<const uint8_t> b, int64_t& pos, bool unicode, std::wstring& out) {
    if (!Has(b, pos, 2)) return false;
    const int64_t count = U16(b, pos);
    pos += 2;
    const int64_t length = unicode ? count * 2 : count;
    if (!Has(b, pos, length)) return false;
    if (unicode) out = FromUtf16(b, pos, static_cast<size_t>(count));
    else out = Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(b.data() + pos), static_cast<size_t>(length)));
    // Some writers (Wine's shell among them) count a terminating NUL; no path holds one.
    if (const size_t nul = out.find(L'\0'); nul != std::wstring::npos) out.resize(nul);
    pos += length;
    return true;
}

void ReadExtraData(std::span<const uint8_t> b, int64_t pos, LnkData& data) {
    while (Has(b, pos, 8)) {
        const uint32_t blockSize = U32(b, pos);
        if (blockSize < 4) break;
        const uint32_t signature = U32(b, pos + 4);
        if (signature == kEnvironmentBlock || signature == kIconEnvironmentBlock) {
            std::optional<std::wstring> target;
            if (Has(b, pos, kEnvironmentBlockSize)) target = LnkReader::ReadZ(b, pos + 268, true, kTargetChars);
            if (!target || target->empty()) target = LnkReader::ReadZ(b, pos + 8, false, kTargetChars);
            if (target && !target->empty()) {
                if (signature == kEnvironmentBlock && data.EnvironmentTarget.empty()) data.EnvironmentTarget = *target;
                data.EnvironmentTargets.push_back(std::move(*target));
            }
        }
        pos += blockSize;
    }
}

}  // namespace

std::optional<std::wstring> LnkReader::ReadZ(std::span<const uint8_t> bytes, int64_t offset, bool unicode,
                                             int32_t maxChars) {
    if (offset < 0 || offset >= static_cast<int64_t>(bytes.size())) return std::nullopt;
    const int64_t size = static_cast<int64_t>(bytes.size());
    int64_t count = 0;
    if (unicode) {
        while (count < maxChars && offset + 2 * count + 2 <= size && U16(bytes, offset + 2 * count) != 0) ++count;
        return FromUtf16(bytes, offset, static_cast<size_t>(count));
    }
    while (count < maxChars && offset + count < size && bytes[static_cast<size_t>(offset + count)] != 0) ++count;
    return Text::FromUtf8(
        std::string_view(reinterpret_cast<const char*>(bytes.data() + offset), static_cast<size_t>(count)));
}

std::optional<LnkData> LnkReader::Parse(std::span<const uint8_t> b) noexcept {
    if (b.size() < 76 || U32(b, 0) != 76) return std::nullopt;
    LnkData data;
    try {
        const uint32_t flags = U32(b, 20);
        const bool unicode = (flags & kIsUnicode) != 0;
        int64_t pos = 76;
        if (flags & kHasLinkTargetIdList) {
            if (!Has(b, pos, 2)) return data;
            pos = 78 + int64_t(U16(b, pos));
        }
        if ((flags & kHasLinkInfo) && Has(b, pos, 28)) ReadLinkInfo(b, pos, data);

        std::wstring* const strings[] = {&data.Name, &data.RelativePath, &data.WorkingDir, &data.Arguments,
                                         &data.IconLocation};
        const uint32_t stringFlags[] = {kHasName, kHasRelativePath, kHasWorkingDir, kHasArguments, kHasIconLocation};
        for (size_t i = 0; i < std::size(strings); ++i) {
            if ((flags & stringFlags[i]) && !ReadString(b, pos, unicode, *strings[i])) break;
        }
        ReadExtraData(b, pos, data);
    } catch (...) {
        // Out of memory half-way: what was read so far still counts.
    }
    return data;
}

}  // namespace Vantorel::Core
