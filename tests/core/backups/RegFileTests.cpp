#include "core/backups/RegFile.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kNone = 0, kSz = 1, kExpandSz = 2, kBinary = 3, kDword = 4, kMultiSz = 7, kQword = 11;

std::string Sz(std::wstring_view text) { return Text::ToUtf16Le(text) + std::string(2, '\0'); }

std::wstring Line(std::wstring_view name, uint32_t type, const std::string& data) {
    std::wstring out;
    RegFile::AppendValue(out, name, type, data);
    return out;
}

TEST(RegFileValues, TextAndNumbersInTheirReadableForms) {
    EXPECT_EQ(Line(L"", kSz, Sz(L"C:\\Tools\\app.exe")), L"@=\"C:\\\\Tools\\\\app.exe\"\r\n");
    EXPECT_EQ(Line(L"Say", kSz, Sz(L"a \"b\" \u0111\u01B0\u1EDDng")), L"\"Say\"=\"a \\\"b\\\" \u0111\u01B0\u1EDDng\"\r\n");
    EXPECT_EQ(Line(L"Empty", kSz, Sz(L"")), L"\"Empty\"=\"\"\r\n");
    EXPECT_EQ(Line(L"One", kDword, std::string("\x01\0\0\0", 4)), L"\"One\"=dword:00000001\r\n");
    EXPECT_EQ(Line(L"Minus", kDword, std::string(4, '\xFF')), L"\"Minus\"=dword:ffffffff\r\n");
    EXPECT_EQ(Line(L"Order", kDword, std::string("\x78\x56\x34\x12", 4)), L"\"Order\"=dword:12345678\r\n");
}

TEST(RegFileValues, NamesEscapeBackslashesQuotesAndLineBreaks) {
    EXPECT_EQ(RegFile::Escape(L"a\\b\"c\r\nd[e]"), L"a\\\\b\\\"c\\r\\nd[e]");
    EXPECT_EQ(Line(L"x\\\"y", kDword, std::string(4, '\0')), L"\"x\\\\\\\"y\"=dword:00000000\r\n");
}

TEST(RegFileValues, TextThatQuotesCannotCarryKeepsItsRawBytes) {
    // A line break, a missing or doubled terminator, an odd length, a lone surrogate: quoted
    // text would come back different, so the bytes are written as they are.
    const std::string crlf = Sz(L"say \"hi\"\r\nbye");
    std::wstring expected = L"\"Multi\"=";
    RegFile::AppendHex(expected, L"hex(1):", crlf, 7 + 1 + 7);
    EXPECT_EQ(Line(L"Multi", kSz, crlf), expected + L"\r\n");
    EXPECT_EQ(Line(L"NoEnd", kSz, Text::ToUtf16Le(L"ab")), L"\"NoEnd\"=hex(1):61,00,62,00\r\n");
    EXPECT_EQ(Line(L"Inner", kSz, Sz(L"a") + Sz(L"b")), L"\"Inner\"=hex(1):61,00,00,00,62,00,00,00\r\n");
    EXPECT_EQ(Line(L"Odd", kSz, std::string("a\0b", 3)), L"\"Odd\"=hex(1):61,00,62\r\n");
    EXPECT_EQ(Line(L"Nothing", kSz, ""), L"\"Nothing\"=hex(1):\r\n");
    EXPECT_EQ(Line(L"Lone", kSz, std::string("\x00\xD8\0\0", 4)), L"\"Lone\"=hex(1):00,d8,00,00\r\n");
}

TEST(RegFileValues, EveryOtherTypeKeepsItsNumberAndBytes) {
    EXPECT_EQ(Line(L"B", kBinary, ""), L"\"B\"=hex:\r\n");
    EXPECT_EQ(Line(L"M", kMultiSz, std::string(2, '\0')), L"\"M\"=hex(7):00,00\r\n");
    EXPECT_EQ(Line(L"M", kMultiSz, Sz(L"a") + Sz(L"") + Sz(L"b") + std::string(2, '\0')),
              L"\"M\"=hex(7):61,00,00,00,00,00,62,00,00,00,00,00\r\n");
    EXPECT_EQ(Line(L"E", kExpandSz, std::string(2, '\0')), L"\"E\"=hex(2):00,00\r\n");
    EXPECT_EQ(Line(L"E", kExpandSz, Sz(L"%x%")), L"\"E\"=hex(2):25,00,78,00,25,00,00,00\r\n");
    EXPECT_EQ(Line(L"Q", kQword, std::string("\x01\x02\x03\x04\x05\x06\x07\x08", 8)),
              L"\"Q\"=hex(b):01,02,03,04,05,06,07,08\r\n");
    EXPECT_EQ(Line(L"N", kNone, ""), L"\"N\"=hex(0):\r\n");
    EXPECT_EQ(Line(L"N", kNone, "\x2a"), L"\"N\"=hex(0):2a\r\n");
    EXPECT_EQ(Line(L"U", 0x100, "\x01"), L"\"U\"=hex(100):01\r\n");
    EXPECT_EQ(Line(L"U", 0xffff0001u, ""), L"\"U\"=hex(ffff0001):\r\n");
    EXPECT_EQ(Line(L"D", kDword, "\x01\x02\x03"), L"\"D\"=hex(4):01,02,03\r\n");  // not 4 bytes long
}

TEST(RegFileValues, LongByteListsWrapAfterTheCommaPastColumn76) {
    std::string bytes;
    for (int i = 0; i < 50; ++i) bytes.push_back(static_cast<char>(i));
    const std::wstring line = Line(L"B", kBinary, bytes);
    // "B"=hex: takes 8 columns; 23 bytes take it past 76, then 25 per line from column 2.
    std::vector<std::wstring> rows;
    for (size_t start = 0; start < line.size();) {
        const size_t end = line.find(L"\r\n", start);
        rows.push_back(line.substr(start, end - start));
        start = end + 2;
    }
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].substr(0, 11), L"\"B\"=hex:00,");
    EXPECT_EQ(rows[0].substr(rows[0].size() - 4), L"16,\\");
    EXPECT_EQ(rows[1], L"  17,18,19,1a,1b,1c,1d,1e,1f,20,21,22,23,24,25,26,27,28,29,2a,2b,2c,2d,2e,2f,\\");
    EXPECT_EQ(rows[2], L"  30,31");
    for (const auto& row : rows) EXPECT_LE(row.size(), 80u);
}

TEST(RegFileValues, KeyNamesWithLineBreaksCannotBeWritten) {
    EXPECT_TRUE(RegFile::CanNameKey(L"br]ack[et \u00E9 "));
    EXPECT_FALSE(RegFile::CanNameKey(L"a\nb"));
    EXPECT_FALSE(RegFile::CanNameKey(L"a\rb"));
    EXPECT_FALSE(RegFile::CanNameKey(std::wstring(L"a\0b", 3)));
}

}  // namespace
}  // namespace Vantorel::Core
