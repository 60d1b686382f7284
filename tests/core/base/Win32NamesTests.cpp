// Which exact names a plain Win32 path still names, the same on every platform.
#include "core/base/Win32Names.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(Win32Names, APlainPathIsHandedOnOnlyWhenWindowsReadsItsExactNames) {
    const std::wstring dot = Win32Names::EndsInDotOrBlank, device = Win32Names::DeviceName,
                       rewritten = Win32Names::RewrittenCharacter;
    struct Case {
        const wchar_t* path;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"C:\\", std::nullopt},
        {L"C:\\Users\\me\\report", std::nullopt},
        {L"C:\\Users\\me\\report.txt", std::nullopt},
        {L"C:\\Users\\me\\.config", std::nullopt},
        {L"C:\\Users\\me\\ report", std::nullopt},  // a leading blank is kept
        {L"C:\\a.b.c\\d", std::nullopt},
        {L"C:\\CONSOLE\\NULL.txt", std::nullopt},  // longer than a device name
        {L"C:\\COM10", std::nullopt},
        {L"C:\\LPT", std::nullopt},
        {L"C:\\x\\com\u2074", std::nullopt},  // only superscripts 1 to 3 count
        {L"C:\\x\\nul\u00e9", std::nullopt},
        // The last name loses its trailing dots and blanks.
        {L"C:\\Users\\me\\report.", dot},
        {L"C:\\Users\\me\\report ", dot},
        {L"C:\\Users\\me\\report...", dot},
        {L"C:\\Users\\me\\report. .", dot},
        // A folder on the way loses its trailing dot, and the path leads beside it.
        {L"C:\\dir\\data.\\cache.bin", dot},
        {L"C:\\dir\\data \\cache.bin", dot},
        {L"C:\\...\\x", dot},
        // Reserved device names, in any case, alone or with an extension, anywhere on the path.
        {L"C:\\x\\nul", device},
        {L"C:\\x\\NUL.txt", device},
        {L"C:\\x\\nul.tar.gz", device},
        {L"C:\\x\\Con", device},
        {L"C:\\x\\aux .log", device},
        {L"C:\\x\\prn", device},
        {L"C:\\x\\COM1", device},
        {L"C:\\x\\com9.dat", device},
        {L"C:\\x\\COM0", device},
        {L"C:\\x\\lpt3", device},
        {L"C:\\x\\COM\u00b9", device},
        {L"C:\\x\\lpt\u00b2.txt", device},
        {L"C:\\x\\LPT\u00b3", device},
        {L"C:\\x\\conin$", device},
        {L"C:\\x\\CONOUT$.txt", device},
        {L"C:\\nul\\file.txt", device},
        // What the normal form never holds is not trusted either.
        {L"C:\\x\\file.txt:stream", rewritten},
        {L"C:\\x/y", rewritten},
        {L"C:\\x\\\\y", rewritten},
        {L"C:\\x\\", rewritten},
        {L"C:\\x\\a*b", rewritten},
        {L"C:\\x\\a\x01", rewritten},
        {L"C:x", rewritten},
        {L"\\\\server\\share\\x", rewritten},
        {L"", rewritten},
    };
    for (const Case& c : cases) EXPECT_EQ(Win32Names::PlainPathDiffers(c.path), c.expected) << testing::PrintToString(std::wstring(c.path));
}

}  // namespace
}  // namespace Vantorel::Core
