// A tweak-state.txt as a revert reads it from an apply's backup: any text gives whole records
// or damaged ones, and the records read write back as the same file.
#include "FuzzInput.h"

#include "core/support/Text.h"
#include "tools/tweaks/TweakHistory.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::wstring text = Text::FromUtf8(std::string_view(reinterpret_cast<const char*>(data), size));
    (void)TweakHistory::RunTime(text);
    TweakHistory history;
    history.AddOlder(text);
    const std::wstring records = history.Text();
    VANTOREL_FUZZ_CHECK(records.empty() || records.ends_with(L"\r\n"));
    TweakHistory again;
    again.AddOlder(records);
    VANTOREL_FUZZ_CHECK(again.Text() == records);
    return 0;
}
