// Outside text in the program's encodings, and the one-line form log lines take.
#include "FuzzInput.h"

#include "core/support/Text.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::wstring fromUtf8 = Text::FromUtf8(bytes);
    VANTOREL_FUZZ_CHECK(Text::FromUtf8(Text::ToUtf8(fromUtf8)) == fromUtf8);
    const std::wstring raw = Fuzz::Wide(bytes);
    const std::wstring line = Text::OneLine(raw);
    for (wchar_t c : line) {
        const auto u = static_cast<char32_t>(c);
        VANTOREL_FUZZ_CHECK(u >= 0x20 && !(u >= 0x7F && u <= 0x9F) && u != 0x2028 && u != 0x2029 && u != 0x202E);
    }
    VANTOREL_FUZZ_CHECK(Text::OneLine(line) == line);  // escaping twice changes nothing more
    (void)Text::ToUpper(raw);
    (void)Text::FromUtf16Le(bytes);
    (void)Text::ParseInt64(raw);
    return 0;
}
