// Install dates as installers write them: whatever parses is a real calendar date.
#include "FuzzInput.h"

#include "core/uninstall/InstallDate.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = size % 2 ? std::wstring(data, data + size) : Fuzz::Wide({reinterpret_cast<const char*>(data), size});
    if (const auto date = InstallDate::Parse(text)) {
        VANTOREL_FUZZ_CHECK(date->Month >= 1 && date->Month <= 12 && date->Day >= 1 && date->Day <= 31);
        VANTOREL_FUZZ_CHECK(date->Hour >= 0 && date->Hour <= 23 && date->Minute >= 0 && date->Minute <= 59);
        const auto again = InstallDate::Parse(Invariant::Format(*date, L"yyyyMMdd"));
        VANTOREL_FUZZ_CHECK(again && again->Year == date->Year && again->Month == date->Month && again->Day == date->Day);
    }
    return 0;
}
