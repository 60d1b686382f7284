// Icon path data: every accepted path holds only finite points.
#include "FuzzInput.h"

#include "ui/graphics/SvgPath.h"

#include <cmath>

using namespace Vantorel;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // Path data is ASCII: one character per byte keeps the fuzzer's mutations readable.
    const std::wstring text(data, data + size);
    const auto geometry = Ui::SvgPath::Parse(text);
    if (!geometry) return 0;
    auto finite = [](Ui::IconPoint p) { return std::isfinite(p.x) && std::isfinite(p.y); };
    for (const auto& figure : geometry->figures) {
        VANTOREL_FUZZ_CHECK(finite(figure.start));
        VANTOREL_FUZZ_CHECK(!figure.segments.empty());
        for (const auto& s : figure.segments) VANTOREL_FUZZ_CHECK(finite(s.end) && finite(s.c1) && finite(s.c2));
    }
    const auto b = Ui::SvgPath::Bounds(*geometry);
    VANTOREL_FUZZ_CHECK(b.left <= b.right && b.top <= b.bottom);
    return 0;
}
