#include "core/processes/OutputLines.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <vector>

namespace Vantorel::Core {
namespace {

// Latin-1 stands in for a console code page: one byte, one character.
std::wstring Latin1(std::string_view bytes) {
    std::wstring text;
    for (char c : bytes) text.push_back(static_cast<wchar_t>(static_cast<unsigned char>(c)));
    return text;
}

std::vector<std::wstring> Split(const std::vector<std::string>& chunks) {
    std::vector<std::wstring> lines;
    OutputLines reader(Latin1, [&](std::wstring line) { lines.push_back(std::move(line)); });
    for (const auto& chunk : chunks) reader.Feed(chunk);
    reader.Finish();
    return lines;
}

TEST(OutputLines, EndsLinesAtCrLfCrOrLfAcrossChunks) {
    using Lines = std::vector<std::wstring>;
    EXPECT_EQ(Split({"a\r\nb\nc\rd"}), (Lines{L"a", L"b", L"c", L"d"}));
    EXPECT_EQ(Split({"a\r", "\nb\r", "", "\n"}), (Lines{L"a", L"b"}));  // CR LF split between reads
    EXPECT_EQ(Split({"\n\r\n\r\r"}), (Lines{L"", L"", L"", L""}));      // empty lines count
    EXPECT_EQ(Split({"x"}), (Lines{L"x"}));
    EXPECT_EQ(Split({""}), (Lines{}));
    EXPECT_EQ(Split({"\xE9t\xE9\n"}), (Lines{L"\u00E9t\u00E9"}));  // the given decoding
}

TEST(OutputLines, ByteOrderMarkChoosesTheDecodingAndIsDropped) {
    using Lines = std::vector<std::wstring>;
    EXPECT_EQ(Split({"\xEF\xBB", "\xBF\xC4\x91\xC6\xB0\xE1\xBB\x9Dng\r\nok"}), (Lines{L"\u0111\u01B0\u1EDDng", L"ok"}));
    const std::string utf16 = "\xFF\xFE" + Text::ToUtf16Le(L"\u4E2D\r\n\u00E9\n\nz");
    EXPECT_EQ(Split({utf16.substr(0, 3), utf16.substr(3, 4), utf16.substr(7)}), (Lines{L"\u4E2D", L"\u00E9", L"", L"z"}));
    // Too short to carry a mark: plain bytes.
    EXPECT_EQ(Split({"\xEF\xBB"}), (Lines{L"\u00EF\u00BB"}));
}

TEST(OutputLines, Utf16WithoutByteOrderMark) {
    using Lines = std::vector<std::wstring>;
    std::vector<std::wstring> lines;
    OutputLines reader(Latin1, [&](std::wstring line) { lines.push_back(std::move(line)); }, true);
    // Split inside a character, as pipe reads split it.
    const std::string bytes = Text::ToUtf16Le(L"V\u00E9rification 100%\r\n\r\n\u0110\u00E3 xong");
    reader.Feed(bytes.substr(0, 3));
    reader.Feed(bytes.substr(3, 5));
    reader.Feed(bytes.substr(8));
    reader.Finish();
    EXPECT_EQ(lines, (Lines{L"V\u00E9rification 100%", L"", L"\u0110\u00E3 xong"}));

    // A mark is still dropped.
    lines.clear();
    OutputLines marked(Latin1, [&](std::wstring line) { lines.push_back(std::move(line)); }, true);
    marked.Feed("\xFF\xFE" + Text::ToUtf16Le(L"ok"));
    marked.Finish();
    EXPECT_EQ(lines, (Lines{L"ok"}));
}

}  // namespace
}  // namespace Vantorel::Core
