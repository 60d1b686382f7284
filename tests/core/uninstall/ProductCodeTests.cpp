#include "core/support/Text.h"
#include "core/uninstall/ProductCode.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace Vantorel::Core {
namespace {

const std::wstring kCode = L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}", kPacked = L"87654321CBA90FED21436587A9CBED0F";

TEST(ProductCodeForms, PackingAndParsingFollowOneRule) {
    const std::vector<std::wstring> accepted{
        kCode, L"{12345678-9abc-def0-1234-56789abcdef0}", L"  " + kCode + L"\t", L"12345678-9ABC-DEF0-1234-56789ABCDEF0",
        kCode + L"\n", L"12345678-9ABC-DEF0-1234-56789ABCDEF0\r\n", kPacked, L" 87654321cba90fed21436587a9cbed0f\n"};
    for (const auto& text : accepted) {
        const auto parsed = ProductCode::Parse(text);
        ASSERT_TRUE(parsed) << Text::ToUtf8(text);
        EXPECT_EQ(parsed->Code, kCode) << Text::ToUtf8(text);
        EXPECT_EQ(parsed->Packed, kPacked) << Text::ToUtf8(text);
        EXPECT_EQ(ProductCode::Pack(text), kPacked) << Text::ToUtf8(text);
    }
    const std::vector<std::wstring> refused{
        L"", L"  ", L"{" + kCode + L"}", L"{{12345678-9ABC-DEF0-1234-56789ABCDEF0}", kCode + L"}",
        L"x" + kCode, kCode + L" y", L"12345678-9ABC-DEF0-1234-56789ABCDEF0\nx", L"1234-5678-9ABC-DEF0-1234-56789ABCDEF0",
        L"123456789ABCDEF0123456789ABCDEF", L"123456789ABCDEF0123456789ABCDEF00", L"87654321-CBA90FED21436587A9CBED0F",
        L"{12345678-9ABC-DEF0-1234-56789ABCDEF0", L"{ZZZZZZZZ-9ABC-DEF0-1234-56789ABCDEF0}",
        std::wstring(L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}\0", 39), L"{12345678-9ABC-DEF0-1234-56789ABCDEF0}\u200B"};
    for (const auto& text : refused) {
        EXPECT_FALSE(ProductCode::Parse(text)) << Text::ToUtf8(text);
        EXPECT_FALSE(ProductCode::Pack(text)) << Text::ToUtf8(text);
    }
}

TEST(ProductCodeForms, UnpackGivesTheBracedCode) {
    EXPECT_EQ(ProductCode::Unpack(kPacked), kCode);
    EXPECT_EQ(ProductCode::Unpack(L" 87654321cba90fed21436587a9cbed0f "), kCode);
    EXPECT_EQ(ProductCode::Pack(*ProductCode::Unpack(kPacked)), kPacked);
    for (const wchar_t* bad : {L"", L"87654321CBA90FED21436587A9CBED0", L"87654321CBA90FED21436587A9CBED0F\nx", kCode.c_str()})
        EXPECT_FALSE(ProductCode::Unpack(bad)) << Text::ToUtf8(bad);
}

}  // namespace
}  // namespace Vantorel::Core
