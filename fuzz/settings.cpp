// settings.cfg as the program reads it at start: any text leaves valid settings, and what is
// saved reads back the same.
#include "FuzzInput.h"

#include "core/base/Settings.h"
#include "core/support/Text.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    Settings::ResetToDefaults();
    Settings::Apply(Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size)));
    VANTOREL_FUZZ_CHECK(Settings::ScanMode >= 0 && Settings::ScanMode <= 2);
    const std::wstring saved = Settings::Text();
    Settings::ResetToDefaults();
    Settings::Apply(saved);
    VANTOREL_FUZZ_CHECK(Settings::Text() == saved);
    return 0;
}
