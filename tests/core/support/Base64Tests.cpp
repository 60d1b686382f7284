#include "core/support/Base64.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(Base64, EncodesWithPadding) {
    EXPECT_EQ(Base64::Encode(""), L"");
    EXPECT_EQ(Base64::Encode("f"), L"Zg==");
    EXPECT_EQ(Base64::Encode("fo"), L"Zm8=");
    EXPECT_EQ(Base64::Encode("foo"), L"Zm9v");
    EXPECT_EQ(Base64::Encode("foobar"), L"Zm9vYmFy");
    EXPECT_EQ(Base64::Encode(std::string("\xFB\xFF\xBF", 3)), L"+/+/");
    // PowerShell's -EncodedCommand: UTF-16 LE of the script.
    EXPECT_EQ(Base64::Encode(Text::ToUtf16Le(L"'OK'")), L"JwBPAEsAJwA=");
}

TEST(Base64, DecodesWhatItEncodesAndRefusesTheRest) {
    for (const std::string& bytes : {std::string(), std::string("f"), std::string("fo"), std::string("foo"),
                                    std::string("foobar"), std::string("\xFB\xFF\xBF\x00\x01", 5)})
        EXPECT_EQ(Base64::Decode(Base64::Encode(bytes)), bytes);
    EXPECT_EQ(Base64::Decode(L"JwBPAEsAJwA="), Text::ToUtf16Le(L"'OK'"));
    for (const wchar_t* bad : {L"Zg=", L"Zg", L"Z===", L"Zm9v!A==", L"Zg==Zg==", L"Zh==", L"Zm9 v", L"\u00C4AAA"})
        EXPECT_EQ(Base64::Decode(bad), std::nullopt) << Text::ToUtf8(bad);
}

TEST(TextUtf16, RoundTripKeepsEveryPlane) {
    const std::wstring text = L"a\u0111\u4E2D\U0001F600";
    EXPECT_EQ(Text::ToUtf16Le(L"\U0001F600"), std::string("\x3D\xD8\x00\xDE", 4));
    EXPECT_EQ(Text::FromUtf16Le(Text::ToUtf16Le(text)), text);
    EXPECT_EQ(Text::FromUtf16Le(std::string("a\0b", 3)), L"a");  // odd last byte dropped
}

}  // namespace
}  // namespace Vantorel::Core
