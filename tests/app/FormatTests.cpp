#include "app/Format.h"
#include "app/TextTableEntries.h"
#include "core/support/Text.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace Vantorel {
namespace {

using TextTableTest::kEntries;

TEST(TextFormat, FillsPlaceholdersInAnyOrder) {
    EXPECT_EQ(Format(L"{0} programs shown of {1} • {2}", 5, 120, L"1.2 GB"), L"5 programs shown of 120 • 1.2 GB");
    EXPECT_EQ(Format(L"trống {0} / {1}", L"3 GB", L"10 GB"), L"trống 3 GB / 10 GB");
    EXPECT_EQ(Format(L"{1} before {0}", L"a", L"b"), L"b before a");
    EXPECT_EQ(Format(L"{0}{0}{0}", L"x"), L"xxx");
    EXPECT_EQ(Format(L"{0}", L""), L"");
    EXPECT_EQ(Format(L"no placeholder", 1, 2, 3), L"no placeholder");
    EXPECT_EQ(Format(L"", 1), L"");
}

TEST(TextFormat, ArgumentsAreInsertedOnce) {
    // An argument that looks like a placeholder (a program name, a path) is not filled again.
    EXPECT_EQ(Format(L"{0}: {1}", L"{1}", L"done"), L"{1}: done");
    EXPECT_EQ(Format(L"Waiting for {0}", L"{0}{0}"), L"Waiting for {0}{0}");
}

TEST(TextFormat, OtherBracesStayText) {
    const struct {
        std::wstring_view pattern, expected;
    } cases[] = {
        {L"{GUID}", L"{GUID}"},
        {L"{3} {0}", L"{3} A"},
        {L"{2}", L"{2}"},  // no third argument: shown as written rather than guessed
        {L"{", L"{"},
        {L"{0", L"{0"},
        {L"}{0}{", L"}A{"},
        {L"{ 0}", L"{ 0}"},
        {L"{00}", L"{00}"},
        {L"{-1}", L"{-1}"},
    };
    for (const auto& c : cases) EXPECT_EQ(Format(c.pattern, L"A", L"B"), c.expected) << Core::Text::ToUtf8(c.pattern);
}

TEST(TextFormat, NumbersAreInvariant) {
    EXPECT_EQ(Format(L"{0}", 1234567), L"1234567");  // no group separator, whatever the user's locale
    EXPECT_EQ(Format(L"{0}", -42), L"-42");
    EXPECT_EQ(Format(L"{0}", size_t{0}), L"0");
    EXPECT_EQ(Format(L"{0}", std::numeric_limits<int64_t>::min()), L"-9223372036854775808");
    EXPECT_EQ(Format(L"{0}", std::numeric_limits<uint64_t>::max()), L"18446744073709551615");
    EXPECT_EQ(Format(L"{0}", static_cast<unsigned short>(65535)), L"65535");
    EXPECT_EQ(Format(L"exit code {0}", static_cast<uint32_t>(0xC0000005)), L"exit code 3221225477");
}

TEST(TextFormat, TextArguments) {
    const std::wstring owned = L"Foxit Reader";
    const std::wstring_view view = L"C:\\Data";
    const wchar_t* const missing = nullptr;
    EXPECT_EQ(Format(L"{0} | {1} | [{2}]", owned, view, missing), L"Foxit Reader | C:\\Data | []");
    EXPECT_EQ(Format(L"{0}{1}", L'x', L"y"), L"xy");
}

// Every pattern of the table fills completely; a text without placeholders (the three whose
// braces are text among them) comes through unchanged.
TEST(TextFormat, TableValuesFillCompletely) {
    for (const auto& e : kEntries) {
        const std::wstring key = Format(e.english, L"<0>", L"<1>", L"<2>");
        const std::wstring value = Format(e.vietnamese, L"<0>", L"<1>", L"<2>");
        for (const std::wstring_view p : {L"{0}", L"{1}", L"{2}"}) {
            EXPECT_EQ(key.find(p), std::wstring::npos) << Core::Text::ToUtf8(e.english);
            EXPECT_EQ(value.find(p), std::wstring::npos) << Core::Text::ToUtf8(e.vietnamese);
        }
        if (e.english.find(L"{0}") == std::wstring_view::npos) {
            EXPECT_EQ(key, e.english);
            EXPECT_EQ(value, e.vietnamese);
        }
    }
}

}  // namespace
}  // namespace Vantorel
