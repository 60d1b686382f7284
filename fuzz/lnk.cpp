// Shortcut files read straight from their bytes.
#include "FuzzInput.h"

#include "core/shell/LnkReader.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::span<const uint8_t> bytes(data, size);
    if (const auto lnk = LnkReader::Parse(bytes)) {
        VANTOREL_FUZZ_CHECK(lnk->EnvironmentTargets.size() <= size);
    }
    if (size >= 9) {
        int64_t offset = 0;
        for (int i = 0; i < 8; ++i) offset = offset << 8 | data[i];
        const auto text = LnkReader::ReadZ(bytes.subspan(9), offset, (data[8] & 1) != 0, data[8] >> 1);
        if (text) VANTOREL_FUZZ_CHECK(text->size() <= size);
    }
    return 0;
}
