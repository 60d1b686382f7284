#pragma once
// Reads, from a PE32+ image's bytes, what the Windows loader goes by when it decides where the
// image's DLLs come from: the DLL characteristics, the names of the imported and delay-loaded
// DLLs and the load configuration's dependent-load flags. Every read is checked against the
// data first, so a truncated or damaged image gives a reason, never a read outside it.

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace Vantorel::PeImage {

// IMAGE_OPTIONAL_HEADER64::DllCharacteristics bits.
inline constexpr uint16_t HighEntropyVa = 0x0020;
inline constexpr uint16_t DynamicBase = 0x0040;
inline constexpr uint16_t NxCompat = 0x0100;

struct LoadFacts {
    uint16_t DllCharacteristics = 0;
    // Nothing when the image has no load configuration or one too short to hold the field,
    // which the loader then does not read either.
    std::optional<uint16_t> DependentLoadFlags;
    std::vector<std::string> Imports;       // the import directory's DLL names, in order
    std::vector<std::string> DelayImports;  // the delay-load directory's, when the linker wrote one
};

// Empty when every fact could be read; else why not.
[[nodiscard]] std::optional<std::string> Read(std::span<const uint8_t> image, LoadFacts& facts);

}  // namespace Vantorel::PeImage
