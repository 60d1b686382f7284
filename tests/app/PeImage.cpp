#include "app/PeImage.h"

#include <algorithm>
#include <cstring>

namespace Vantorel::PeImage {
namespace {

constexpr uint16_t kPe32PlusMagic = 0x20B;
constexpr size_t kImportEntry = 1, kLoadConfigEntry = 10, kDelayImportEntry = 13;
constexpr size_t kImportDescriptorSize = 20, kDelayDescriptorSize = 32;
// IMAGE_LOAD_CONFIG_DIRECTORY64: DependentLoadFlags is the WORD at 0x4E.
constexpr uint32_t kDependentLoadFlagsOffset = 0x4E;
constexpr size_t kMaxNameLength = 260;

struct Section {
    uint32_t VirtualAddress, VirtualSize, RawOffset, RawSize;
};

class Reader {
public:
    explicit Reader(std::span<const uint8_t> image) : image_(image) {}

    std::optional<std::string> Read(LoadFacts& facts) {
        if (image_.size() < 0x40 || image_[0] != 'M' || image_[1] != 'Z') return "no MZ header";
        const uint32_t pe = U32(0x3C);
        if (!Has(pe, 24) || std::memcmp(image_.data() + pe, "PE\0\0", 4) != 0) return "no PE signature";
        const uint16_t sectionCount = U16(pe + 6);
        const uint16_t optionalSize = U16(pe + 20);
        const size_t optional = size_t{pe} + 24;
        if (optionalSize < 112 || !Has(optional, optionalSize)) return "optional header cut short";
        if (U16(optional) != kPe32PlusMagic) return "not a PE32+ image";
        facts.DllCharacteristics = U16(optional + 70);
        const uint32_t directoryCount = std::min<uint32_t>(U32(optional + 108), (optionalSize - 112) / 8);
        for (uint32_t i = 0; i < std::min<uint32_t>(directoryCount, 16); ++i)
            directoryRvas_[i] = U32(optional + 112 + 8 * i);
        const size_t table = optional + optionalSize;
        if (!Has(table, size_t{sectionCount} * 40)) return "section table cut short";
        for (uint16_t i = 0; i < sectionCount; ++i) {
            const size_t s = table + size_t{i} * 40;
            sections_.push_back({U32(s + 12), U32(s + 8), U32(s + 20), U32(s + 16)});
        }
        if (auto error = Names(kImportEntry, kImportDescriptorSize, 12, facts.Imports))
            return "import directory: " + *error;
        if (auto error = Names(kDelayImportEntry, kDelayDescriptorSize, 4, facts.DelayImports))
            return "delay-load directory: " + *error;
        return LoadConfig(facts);
    }

private:
    [[nodiscard]] bool Has(size_t offset, size_t length) const {
        return offset <= image_.size() && length <= image_.size() - offset;
    }
    [[nodiscard]] uint16_t U16(size_t at) const { return static_cast<uint16_t>(image_[at] | image_[at + 1] << 8); }
    [[nodiscard]] uint32_t U32(size_t at) const { return U16(at) | static_cast<uint32_t>(U16(at + 2)) << 16; }

    // The file offset of `length` bytes at an address, when a section's file data holds them all.
    [[nodiscard]] std::optional<size_t> Offset(uint64_t rva, size_t length) const {
        for (const Section& s : sections_) {
            const uint64_t end = uint64_t{s.VirtualAddress} + std::min(s.VirtualSize, s.RawSize);
            if (rva < s.VirtualAddress || rva > end || length > end - rva) continue;
            const uint64_t offset = s.RawOffset + (rva - s.VirtualAddress);
            if (Has(offset, length)) return static_cast<size_t>(offset);
        }
        return std::nullopt;
    }

    [[nodiscard]] std::optional<std::string> Name(uint64_t rva, std::string& name) const {
        for (size_t length = 0; length <= kMaxNameLength; ++length) {
            const auto at = Offset(rva + length, 1);
            if (!at) return "a DLL name runs outside the image";
            if (image_[*at] == 0) {
                if (length == 0) return "an empty DLL name";
                return std::nullopt;
            }
            name.push_back(static_cast<char>(image_[*at]));
        }
        return "a DLL name longer than " + std::to_string(kMaxNameLength) + " characters";
    }

    // The names of a zero-terminated array of descriptors, each holding its name's RVA at
    // `nameField` (in a PE32+ image delay-load descriptors hold RVAs too, never addresses).
    [[nodiscard]] std::optional<std::string> Names(size_t entry, size_t descriptorSize, size_t nameField,
                                                   std::vector<std::string>& names) const {
        if (directoryRvas_[entry] == 0) return std::nullopt;
        for (uint64_t rva = directoryRvas_[entry];; rva += descriptorSize) {
            const auto at = Offset(rva, descriptorSize);
            if (!at) return "the descriptors run outside the image";
            const auto descriptor = image_.subspan(*at, descriptorSize);
            if (std::all_of(descriptor.begin(), descriptor.end(), [](uint8_t b) { return b == 0; }))
                return std::nullopt;
            std::string name;
            if (auto error = Name(U32(*at + nameField), name)) return error;
            names.push_back(std::move(name));
        }
    }

    [[nodiscard]] std::optional<std::string> LoadConfig(LoadFacts& facts) const {
        const uint32_t rva = directoryRvas_[kLoadConfigEntry];
        if (rva == 0) return std::nullopt;
        const auto sizeAt = Offset(rva, 4);
        if (!sizeAt) return "load configuration outside the image";
        const uint32_t size = U32(*sizeAt);
        const auto at = Offset(rva, size);
        if (!at) return "load configuration cut short";
        if (size >= kDependentLoadFlagsOffset + 2) facts.DependentLoadFlags = U16(*at + kDependentLoadFlagsOffset);
        return std::nullopt;
    }

    std::span<const uint8_t> image_;
    uint32_t directoryRvas_[16]{};
    std::vector<Section> sections_;
};

}  // namespace

std::optional<std::string> Read(std::span<const uint8_t> image, LoadFacts& facts) {
    facts = {};
    return Reader(image).Read(facts);
}

}  // namespace Vantorel::PeImage
