// A console tool's output, fed in pieces of any size: the lines never depend on the pieces.
#include "FuzzInput.h"

#include "core/processes/OutputLines.h"
#include "core/support/Text.h"

#include <vector>

using namespace Vantorel;
using namespace Vantorel::Core;

namespace {

std::vector<std::wstring> Lines(std::string_view bytes, size_t piece) {
    std::vector<std::wstring> lines;
    OutputLines reader([](std::string_view b) { return Text::FromUtf8(b); },
                       [&lines](std::wstring line) { lines.push_back(std::move(line)); });
    for (size_t at = 0; at < bytes.size(); at += piece) reader.Feed(bytes.substr(at, piece));
    reader.Finish();
    return lines;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const size_t piece = data[0] % 7 + 1;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    const auto whole = Lines(bytes, bytes.size() + 1);
    VANTOREL_FUZZ_CHECK(Lines(bytes, piece) == whole);
    for (const auto& line : whole) VANTOREL_FUZZ_CHECK(line.find_first_of(L"\r\n") == std::wstring::npos);
    return 0;
}
