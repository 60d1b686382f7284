#include "core/shell/LnkReader.h"

#include "core/shell/LnkBytes.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::LnkBytes;
using Bytes = LnkBytes::Bytes;

constexpr uint32_t kAllStrings = 0x4 | 0x8 | 0x10 | 0x20 | 0x40;

// ID list, LinkInfo with both path forms, every string in UTF-16, both environment blocks.
Bytes FullShortcut() {
    Bytes b = LnkBytes::Header(0x1 | 0x2 | kAllStrings | 0x80);
    LnkBytes::AddIdList(b, 20);
    LnkBytes::AddLinkInfo(b, "C:\\PROGRA~1\\App\\app.exe", u"C:\\Program Files\\App\\app.exe", true);
    LnkBytes::AddString(b, u"Start the app");
    LnkBytes::AddString(b, u"..\\App\\app.exe");
    LnkBytes::AddString(b, u"C:\\Program Files\\App");
    LnkBytes::AddString(b, u"--profile \"C:\\Data\\\u0110\u1EA1t\"");
    LnkBytes::AddString(b, u"C:\\Program Files\\App\\app.ico,0");
    LnkBytes::AddEnvironmentBlock(b, 0xA0000001, "%ProgramFiles%\\App\\ansi.exe", u"%ProgramFiles%\\App\\app.exe");
    LnkBytes::AddEnvironmentBlock(b, 0xA0000007, "%ProgramFiles%\\App\\app.ico", u"");
    LnkBytes::AddTerminal(b);
    return b;
}

TEST(LnkParse, ReadsEveryFieldInOrder) {
    const auto data = LnkReader::Parse(FullShortcut());
    ASSERT_TRUE(data);
    EXPECT_EQ(data->LocalBasePath, L"C:\\Program Files\\App\\app.exe");
    EXPECT_EQ(data->Name, L"Start the app");
    EXPECT_EQ(data->RelativePath, L"..\\App\\app.exe");
    EXPECT_EQ(data->WorkingDir, L"C:\\Program Files\\App");
    EXPECT_EQ(data->Arguments, L"--profile \"C:\\Data\\\u0110\u1EA1t\"");
    EXPECT_EQ(data->IconLocation, L"C:\\Program Files\\App\\app.ico,0");
    // The Unicode target wins; a block without one falls back to its single-byte target.
    EXPECT_EQ(data->EnvironmentTargets,
              (std::vector<std::wstring>{L"%ProgramFiles%\\App\\app.exe", L"%ProgramFiles%\\App\\app.ico"}));
    // Only the environment block names what the shortcut starts; the icon block does not.
    EXPECT_EQ(data->EnvironmentTarget, L"%ProgramFiles%\\App\\app.exe");
}

TEST(LnkParse, IconEnvironmentBlockIsNoTarget) {
    Bytes b = LnkBytes::Header(0x80);
    LnkBytes::AddEnvironmentBlock(b, 0xA0000007, "", u"%ProgramFiles%\\App\\app.ico");
    LnkBytes::AddTerminal(b);
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->EnvironmentTarget.empty());
    EXPECT_EQ(data->EnvironmentTargets.size(), 1u);
}

TEST(LnkParse, SingleByteShortcutDecodesUtf8) {
    Bytes b = LnkBytes::Header(0x2 | 0x10 | 0x20);
    LnkBytes::AddLinkInfo(b, "C:\\Caf\xC3\xA9\\app.exe", u"", false);
    LnkBytes::AddAnsiString(b, "C:\\Caf\xC3\xA9");
    LnkBytes::AddAnsiString(b, "/quiet");
    LnkBytes::AddTerminal(b);
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->LocalBasePath, L"C:\\Caf\u00E9\\app.exe");
    EXPECT_EQ(data->WorkingDir, L"C:\\Caf\u00E9");
    EXPECT_EQ(data->Arguments, L"/quiet");
    EXPECT_TRUE(data->RelativePath.empty());
}

TEST(LnkParse, LinkInfoWithoutLocalPathBitGivesNoTargetButIsSkipped) {
    Bytes b = LnkBytes::Header(0x2 | 0x10 | 0x80);
    const size_t info = b.size();
    LnkBytes::AddLinkInfo(b, "C:\\x.exe", u"C:\\x.exe", true);
    LnkBytes::Put32(b, info + 8, 0);  // a network-only target
    LnkBytes::AddString(b, u"C:\\Work");
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_TRUE(data->LocalBasePath.empty());
    EXPECT_EQ(data->WorkingDir, L"C:\\Work");
}

TEST(LnkParse, RefusesWhatIsNotAShellLink) {
    Bytes shortFile = FullShortcut();
    shortFile.resize(75);
    EXPECT_FALSE(LnkReader::Parse(shortFile));
    Bytes wrongHeader = FullShortcut();
    wrongHeader[0] = 0x4D;
    EXPECT_FALSE(LnkReader::Parse(wrongHeader));
    EXPECT_FALSE(LnkReader::Parse({}));
}

TEST(LnkParse, CountedTerminatorIsNotPartOfTheText) {
    Bytes b = LnkBytes::Header(0x10 | 0x20 | 0x80);
    LnkBytes::AddString(b, std::u16string(u"C:\\Work") + u'\0');
    LnkBytes::AddString(b, u"/x");
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->WorkingDir, L"C:\\Work");
    EXPECT_EQ(data->Arguments, L"/x");
}

TEST(LnkParse, StringRunningPastTheEndStopsTheStrings) {
    Bytes b = LnkBytes::Header(0x10 | 0x20 | 0x40 | 0x80);
    LnkBytes::AddString(b, u"C:\\Work");
    LnkBytes::Add16(b, 500);  // the arguments claim 500 characters
    LnkBytes::AddUtf16(b, u"/x");
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->WorkingDir, L"C:\\Work");
    EXPECT_TRUE(data->Arguments.empty());
    EXPECT_TRUE(data->IconLocation.empty());
}

TEST(LnkParse, ExtraDataIsReadFromJustAfterAnOverlongCount) {
    Bytes b = LnkBytes::Header(0x20 | 0x80);
    LnkBytes::Add16(b, 0xFFFF);
    LnkBytes::AddEnvironmentBlock(b, 0xA0000001, "", u"%SystemRoot%\\x.exe");
    LnkBytes::AddTerminal(b);
    const auto data = LnkReader::Parse(b);
    ASSERT_TRUE(data);
    EXPECT_EQ(data->EnvironmentTargets, std::vector<std::wstring>{L"%SystemRoot%\\x.exe"});
}

TEST(LnkParse, EveryTruncationReadsOnlyWhatIsThere) {
    const Bytes full = FullShortcut();
    const auto complete = LnkReader::Parse(full);
    ASSERT_TRUE(complete);
    for (size_t length = 0; length <= full.size(); ++length) {
        // A copy of exactly `length` bytes, so the sanitizer sees any read past its end.
        const Bytes cut(full.begin(), full.begin() + static_cast<std::ptrdiff_t>(length));
        const auto data = LnkReader::Parse(cut);
        if (length < 76) {
            EXPECT_FALSE(data) << length;
            continue;
        }
        ASSERT_TRUE(data) << length;
        // Whatever was found is what the whole file holds, never garbage.
        for (const auto* field : {&data->LocalBasePath, &data->RelativePath, &data->WorkingDir, &data->Arguments,
                                  &data->IconLocation}) {
            if (field->empty()) continue;
            const bool matches = *field == complete->LocalBasePath || *field == complete->RelativePath ||
                                 *field == complete->WorkingDir || *field == complete->Arguments ||
                                 *field == complete->IconLocation ||
                                 complete->LocalBasePath.starts_with(*field) ||  // a cut local path
                                 std::wstring_view(L"C:\\PROGRA~1\\App\\app.exe").starts_with(*field);  // short form
            EXPECT_TRUE(matches) << length;
        }
    }
}

TEST(LnkParse, HostileSizesAndOffsetsStayInsideTheData) {
    struct Case {
        const char* what;
        size_t at;  // offset from the LinkInfo start, or from the first extra block
        uint32_t value;
        bool inExtraData;
    };
    const Case cases[] = {
        {"LinkInfoSize huge", 0, 0xFFFFFFFF, false},
        {"LinkInfoSize zero", 0, 0, false},
        {"unicode path offset past the end", 28, 0xFFFFFFF0, false},
        {"ansi path offset past the end", 16, 0x7FFFFFFF, false},
        {"header size says no unicode offset", 4, 0x1C, false},
        {"block size huge", 0, 0xFFFFFFFF, true},
        {"block size too small to move", 0, 3, true},
        {"block size below the block", 0, 4, true},
    };
    for (const auto& c : cases) {
        Bytes b = LnkBytes::Header(0x2 | 0x10 | 0x80);
        const size_t info = b.size();
        LnkBytes::AddLinkInfo(b, "C:\\a.exe", u"C:\\a.exe", true);
        LnkBytes::AddString(b, u"C:\\Work");
        const size_t extra = b.size();
        LnkBytes::AddEnvironmentBlock(b, 0xA0000001, "", u"%TEMP%\\x");
        LnkBytes::Put32(b, (c.inExtraData ? extra : info) + c.at, c.value);
        const Bytes exact(b);
        EXPECT_TRUE(LnkReader::Parse(exact)) << c.what;
    }
}

TEST(LnkParse, ReadZStopsAtTerminatorLimitOrEnd) {
    const Bytes ansi = {'a', 'b', 0, 'c'};
    EXPECT_EQ(LnkReader::ReadZ(ansi, 0, false, 100), L"ab");
    EXPECT_EQ(LnkReader::ReadZ(ansi, 3, false, 100), L"c");
    EXPECT_EQ(LnkReader::ReadZ(ansi, 0, false, 1), L"a");
    EXPECT_FALSE(LnkReader::ReadZ(ansi, 4, false, 100));
    EXPECT_FALSE(LnkReader::ReadZ(ansi, -1, false, 100));

    const Bytes wide = {'x', 0, 'y', 0, 'z'};  // an odd last byte is not a character
    EXPECT_EQ(LnkReader::ReadZ(wide, 0, true, 100), L"xy");
    EXPECT_EQ(LnkReader::ReadZ(wide, 0, true, 1), L"x");
    EXPECT_EQ(LnkReader::ReadZ(wide, 4, true, 100), L"");
    const Bytes pair = {0x3D, 0xD8, 0x00, 0xDE, 0, 0};  // U+1F600 as a surrogate pair
    EXPECT_EQ(LnkReader::ReadZ(pair, 0, true, 10), std::wstring(L"\U0001F600"));
}

}  // namespace
}  // namespace Vantorel::Core
