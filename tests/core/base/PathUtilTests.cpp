// The text rules of PathUtil, the same on every platform.
#include "core/base/PathUtil.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(PathUtilNormalize, TableOfSpellings) {
    struct Case {
        const wchar_t* input;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"  D:/Program Files//App/./bin/../", L"D:\\Program Files\\App"},
        {L"\"D:\\Temp\"  ", L"D:\\Temp"},
        {L"\"D:\\Temp", std::nullopt},
        {L"\"", std::nullopt},
        {L"\\\\?\\D:\\x", L"D:\\x"},
        {L"d:\\..\\..\\Data", L"d:\\Data"},
        {L"D:", std::nullopt},
        {L"D:\\a:b", std::nullopt},
        {L"\\\\server\\share", std::nullopt},
        {L"\\\\?\\UNC\\server\\share", std::nullopt},
        {L"\\\\.\\C:\\x", std::nullopt},
        {L"D:\\", L"D:\\"},
        {L"D:/", L"D:\\"},
        {L"relative\\path", std::nullopt},
        {L"\\rooted", std::nullopt},
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {L"1:\\x", std::nullopt},
        {L"D:\\a*b", std::nullopt},
        {L"D:\\a?b", std::nullopt},
        {L"D:\\a|b", std::nullopt},
        {L"D:\\a<b", std::nullopt},
        {L"D:\\a\tb", std::nullopt},
        {L"D:\\...\\x", L"D:\\...\\x"},
        {L"D:\\dir. \\x", L"D:\\dir. \\x"},  // trailing dots and blanks are kept as written
        {L"D:\\a\\..\\..\\..\\b", L"D:\\b"},
        {L"\" D:\\x\"", std::nullopt},  // inside quotes nothing is trimmed again
    };
    for (const auto& c : cases) EXPECT_EQ(PathUtil::Normalize(c.input), c.expected) << c.input;
    EXPECT_EQ(PathUtil::Normalize(std::wstring(L"D:\\a\0b", 6)), std::nullopt);
}

TEST(PathUtilNormalize, ContainmentIsBySegmentAndIgnoresCase) {
    EXPECT_TRUE(PathUtil::IsSameOrUnder(L"D:\\Foo\\Bar", L"D:\\foo"));
    EXPECT_FALSE(PathUtil::IsSameOrUnder(L"D:\\Foobar", L"D:\\Foo"));
    EXPECT_TRUE(PathUtil::IsSameOrUnder(L"D:\\Foo", L"D:\\FOO"));
    EXPECT_FALSE(PathUtil::IsUnder(L"D:\\Foo", L"D:\\Foo"));
    EXPECT_TRUE(PathUtil::IsUnder(L"D:\\Foo\\x", L"D:\\Foo"));
    EXPECT_TRUE(PathUtil::IsUnder(L"D:\\anything\\deep", L"D:\\"));
    EXPECT_TRUE(PathUtil::IsSameOrUnder(L"D:\\", L"D:\\"));
    EXPECT_FALSE(PathUtil::IsSameOrUnder(L"E:\\x", L"D:\\"));
    EXPECT_FALSE(PathUtil::IsSameOrUnder(L"", L""));
}

TEST(PathUtilKey, KeepsLettersAndDigitsLowerCased) {
    EXPECT_EQ(PathUtil::Key(L"Foo-Bar 2.0"), L"foobar20");
    EXPECT_EQ(PathUtil::Key(L""), L"");
    EXPECT_EQ(PathUtil::Key(L"Ti\u1EBFng Vi\u1EC7t\u00AE"), L"ti\u1EBFngvi\u1EC7t");
    EXPECT_EQ(PathUtil::Key(L"\u0130STANBUL"), L"istanbul");
    EXPECT_EQ(PathUtil::Key(L"(x86) [v1] _"), L"x86v1");
}

TEST(PathUtilFormatSize, UnitsAndRounding) {
    struct Case {
        int64_t bytes;
        const wchar_t* text;
    } cases[] = {
        {0, L""},
        {-5, L""},
        {1, L"1 B"},
        {512, L"512 B"},
        {1023, L"1023 B"},
        {1024, L"1.0 KB"},
        {1536, L"1.5 KB"},
        {10 * 1024 - 52, L"9.9 KB"},
        {10 * 1024 - 51, L"10.0 KB"},  // 9.95 is below 10, so one decimal, rounded up
        {10485760, L"10 MB"},
        {1024 * 1024 - 100, L"1024 KB"},
        {1024LL * 1024 * 1024 * 1024 * 5, L"5.0 TB"},
        {1024LL * 1024 * 1024 * 1024 * 2048, L"2048 TB"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathUtil::FormatSize(c.bytes), c.text) << c.bytes;
    EXPECT_EQ(PathUtil::FormatAmount(0), L"0 B") << "a sentence never states an empty amount";
    EXPECT_EQ(PathUtil::FormatAmount(-5), L"0 B");
    EXPECT_EQ(PathUtil::FormatAmount(1536), L"1.5 KB");
}

TEST(PathUtilCombine, JoinsWithOneBackslash) {
    EXPECT_EQ(PathUtil::Combine(L"C:\\", L"x"), L"C:\\x");
    EXPECT_EQ(PathUtil::Combine(L"C:\\a", L"\\b"), L"C:\\a\\b");
    EXPECT_EQ(PathUtil::Combine(L"C:\\a\\", L"b\\c"), L"C:\\a\\b\\c");
}

}  // namespace
}  // namespace Vantorel::Core
