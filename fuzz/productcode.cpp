// Product codes as a person types them and as registry names carry them: one rule for every
// form, and the forms convert into each other.
#include "FuzzInput.h"

#include "core/uninstall/ProductCode.h"

using namespace Vantorel;
using namespace Vantorel::Core;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // ASCII one byte per character, with the rest of the range reachable through pairs.
    const std::wstring text = size % 2 ? std::wstring(data, data + size) : Fuzz::Wide({reinterpret_cast<const char*>(data), size});
    const auto parsed = ProductCode::Parse(text);
    const auto packed = ProductCode::Pack(text);
    VANTOREL_FUZZ_CHECK(parsed.has_value() == packed.has_value());
    if (parsed) {
        VANTOREL_FUZZ_CHECK(*packed == parsed->Packed);
        VANTOREL_FUZZ_CHECK(parsed->Code.size() == 38 && parsed->Packed.size() == 32);
        VANTOREL_FUZZ_CHECK(ProductCode::Unpack(parsed->Packed) == parsed->Code);
        VANTOREL_FUZZ_CHECK(ProductCode::Pack(parsed->Code) == parsed->Packed);
    }
    if (const auto code = ProductCode::Unpack(text)) VANTOREL_FUZZ_CHECK(ProductCode::Parse(*code).has_value());
    (void)ProductCode::GuidInBraces().Matches(text);
    return 0;
}
