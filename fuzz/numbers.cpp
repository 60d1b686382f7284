// Numbers in their invariant text form, and grid track definitions: every double prints as
// digits that read back as the same number to the precision asked.
#include "FuzzInput.h"

#include "core/support/Invariant.h"
#include "ui/layout/GridDefs.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    const double value = in.ConsumeFloatingPoint<double>();
    const int decimals = in.ConsumeIntegralInRange<int>(-2, 30);
    const std::wstring text = Invariant::Fixed(value, decimals);
    if (std::isfinite(value)) {
        const std::string ascii(text.begin(), text.end());
        double back = 0;
        const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), back);
        VANTOREL_FUZZ_CHECK(error == std::errc{} && end == ascii.data() + ascii.size());
        // Off by at most half a unit of the last decimal (plus the double's own rounding).
        const double unit = std::pow(10.0, -std::max(decimals, 0));
        VANTOREL_FUZZ_CHECK(std::fabs(back - value) <= unit / 2 + std::fabs(value) * 1e-15 + 1e-300);
    }
    const std::wstring grid(reinterpret_cast<const char*>(data), reinterpret_cast<const char*>(data) + size);
    try {
        for (const auto& track : Ui::GridDefs::Parse(grid)) VANTOREL_FUZZ_CHECK(std::isfinite(track.value) && track.value >= 0);
    } catch (const std::invalid_argument&) {
    }
    return 0;
}
