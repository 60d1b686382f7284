#pragma once
// What the fuzz targets share: texts made from the fuzzer's bytes as Windows would hold them,
// and a stop that the fuzzer reports as a finding.

#include <fuzzer/FuzzedDataProvider.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

namespace Vantorel::Fuzz {

// Two bytes per character, little-endian, as UTF-16 text arrives from the registry or a file;
// lone surrogates stay as they are, as they would on Windows.
inline std::wstring Wide(std::string_view bytes) {
    std::wstring text;
    text.reserve(bytes.size() / 2);
    for (size_t i = 0; i + 1 < bytes.size(); i += 2)
        text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(bytes[i]) | static_cast<unsigned char>(bytes[i + 1]) << 8));
    return text;
}

inline std::wstring Wide(FuzzedDataProvider& in, size_t maxBytes) { return Wide(in.ConsumeRandomLengthString(maxBytes)); }

// A broken promise of the code under test: the fuzzer keeps the input that led here.
[[noreturn]] inline void Broken(const char* what) {
    std::fprintf(stderr, "broken: %s\n", what);
    std::abort();
}

#define VANTOREL_FUZZ_CHECK(condition) \
    do {                               \
        if (!(condition)) ::Vantorel::Fuzz::Broken(#condition); \
    } while (false)

}  // namespace Vantorel::Fuzz
