#include "core/support/Text.h"
#include "core/support/Unicode.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(Text, Utf8RoundTripKeepsEveryPlane) {
    const std::wstring text = L"Vantorel \u0111\u01B0\u1EDDng \u00E9 \u4E2D";
    EXPECT_EQ(Text::FromUtf8(Text::ToUtf8(text)), text);
    EXPECT_EQ(Text::ToUtf8(L"\u1EE1"), "\xE1\xBB\xA1");
    EXPECT_EQ(Text::FromUtf8("\xF0\x9F\x98\x80").size(), sizeof(wchar_t) == 2 ? 2u : 1u);
}

TEST(Text, MalformedUtf8BecomesReplacementCharacters) {
    EXPECT_EQ(Text::FromUtf8("a\xC3"), L"a\uFFFD");          // cut short
    EXPECT_EQ(Text::FromUtf8("\xC0\xAF"), L"\uFFFD\uFFFD");  // overlong
    EXPECT_EQ(Text::FromUtf8("\xED\xA0\x80x").back(), L'x'); // encoded surrogate
    EXPECT_EQ(Text::FromUtf8("\xFF"), L"\uFFFD");
}

TEST(Text, CaseInsensitiveComparisonFoldsBeyondAscii) {
    EXPECT_TRUE(Text::IEquals(L"C:\\PROGRAM FILES", L"c:\\program files"));
    EXPECT_TRUE(Text::IEquals(L"\u0110\u01AF\u1EDC", L"\u0111\u01B0\u1EDD"));  // Vietnamese capitals
    EXPECT_TRUE(Text::IEquals(L"\u00C9T\u00C9", L"\u00E9t\u00E9"));
    EXPECT_FALSE(Text::IEquals(L"abc", L"abd"));
    EXPECT_TRUE(Text::IStartsWith(L"SOFTWARE\\Foo", L"software"));
    EXPECT_TRUE(Text::IEndsWith(L"x_CLASSES", L"_Classes"));
    EXPECT_EQ(Text::IFind(L"Setup.EXE /S", L".exe"), 5u);
    EXPECT_EQ(Text::IHash(L"\u0110i"), Text::IHash(L"\u0111I"));
    EXPECT_LT(Text::ICompare(L"apple", L"Banana"), 0);
}

TEST(Text, ParseInt32FollowsTheInvariantForm) {
    struct Case {
        const wchar_t* text;
        std::optional<int32_t> value;
    } cases[] = {
        {L"0", 0},         {L" 2 ", 2},          {L"+7", 7},     {L"-1", -1},      {L"2147483647", 2147483647},
        {L"2147483648", {}}, {L"-2147483648", INT32_MIN}, {L"", {}}, {L"1.0", {}}, {L"0x1", {}},
        {L"-", {}},        {L"\u0661", {}},  // Arabic-Indic digit one is not accepted
    };
    for (const auto& c : cases) EXPECT_EQ(Text::ParseInt32(c.text), c.value) << c.text;
}

TEST(Text, TrimUsesUnicodeWhiteSpace) {
    EXPECT_EQ(Text::Trim(L"\u00A0\t x \r\n"), L"x");
    EXPECT_TRUE(Text::IsBlank(L" \u3000"));
    EXPECT_FALSE(Text::IsBlank(L" a"));
}

TEST(Text, UnicodeClassesCoverLettersAndDigits) {
    EXPECT_TRUE(Unicode::IsLetter(U'\u1EDD'));
    EXPECT_TRUE(Unicode::IsLetter(U'\u4E2D'));
    EXPECT_TRUE(Unicode::IsLetter(U'\u02B0'));  // modifier letter
    EXPECT_FALSE(Unicode::IsLetter(U'-'));
    EXPECT_TRUE(Unicode::IsDecimalDigit(U'\u0663'));
    EXPECT_FALSE(Unicode::IsDecimalDigit(U'\u00B2'));  // superscript two is not a decimal digit
    EXPECT_EQ(Unicode::SimpleUpper(U'\u00FF'), U'\u0178');
    EXPECT_EQ(Unicode::SimpleLower(U'\u0130'), U'i');
}

TEST(Text, OneLineKeepsOutsideTextOnItsLine) {
    struct Case {
        std::wstring In, Out;
    };
    const Case cases[] = {
        {L"C:\\Program Files\\App \u1EE1 \u4E2D", L"C:\\Program Files\\App \u1EE1 \u4E2D"},
        {L"App\r\n2025-01-01 00:00:00  Removed entry HKLM\\X", L"App\\r\\n2025-01-01 00:00:00  Removed entry HKLM\\X"},
        {L"a\tb\x0B" L"c\x1B[2Jd\x7F" L"e\x85" L"f", L"a\\tb\\u000Bc\\u001B[2Jd\\u007Fe\\u0085f"},
        {std::wstring(L"nul\0here", 8), L"nul\\u0000here"},
        {L"line\u2028para\u2029", L"line\\u2028para\\u2029"},
        // Right-to-left overrides and isolates make "exe.txt" read as "txt.exe".
        {L"\u202Etxt.exe\u202C \u2066x\u2069 \u200E\u200F\u061C", L"\\u202Etxt.exe\\u202C \\u2066x\\u2069 \\u200E\\u200F\\u061C"},
        {L"", L""},
    };
    for (const auto& c : cases) EXPECT_EQ(Text::OneLine(c.In), c.Out) << Text::ToUtf8(c.Out);

    const std::wstring emoji = Text::FromUtf8("\xF0\x9F\x98\x80");
    EXPECT_EQ(Text::OneLine(L"a" + emoji), L"a" + emoji);
    std::wstring lone = L"x";
    lone.push_back(static_cast<wchar_t>(0xD83D));
    EXPECT_EQ(Text::OneLine(lone), L"x\\uD83D");
    lone = std::wstring(1, static_cast<wchar_t>(0xDE00)) + L"y";
    EXPECT_EQ(Text::OneLine(lone), L"\\uDE00y");
}

TEST(Text, ShownIsOneLineCutWithAnEllipsis) {
    EXPECT_EQ(Text::Shown(L"Tom & Jerry {0} 100%"), L"Tom & Jerry {0} 100%");
    EXPECT_EQ(Text::Shown(L"a\r\nb"), L"a\\r\\nb");
    EXPECT_EQ(Text::Shown(L"abcdef", 4), L"abcd\u2026");
    EXPECT_EQ(Text::Shown(L"abcd", 4), L"abcd");
    const std::wstring huge(10000, L'x');
    EXPECT_EQ(Text::Shown(huge), std::wstring(Text::ShownLimit, L'x') + L"\u2026");
    // A character of two UTF-16 units (one wchar_t elsewhere) is never cut in two.
    const std::wstring face = Text::FromUtf8("\xF0\x9F\x98\x80");
    std::wstring faces = L"x";
    for (int i = 0; i < 10; ++i) faces += face;
    const std::wstring cut = Text::Shown(faces, 4);
    EXPECT_EQ(cut.find(L"\\u"), std::wstring::npos);
    EXPECT_EQ(cut.substr(cut.size() - 1 - face.size(), face.size()), face);
}

}  // namespace
}  // namespace Vantorel::Core
