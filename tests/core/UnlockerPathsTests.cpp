#include "core/Unlocker.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(UnlockerPaths, LongAndShortSpellings) {
    const struct {
        const wchar_t* plain;
        const wchar_t* extended;
    } cases[] = {
        {L"D:\\a", L"\\\\?\\D:\\a"},
        {L"\\\\srv\\share\\f", L"\\\\?\\UNC\\srv\\share\\f"},
        {L"C:\\", L"\\\\?\\C:\\"},
        {L"", L"\\\\?\\"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unlocker::Long(c.plain), c.extended);
        EXPECT_EQ(Unlocker::Short(c.extended), c.plain);
    }
    EXPECT_EQ(Unlocker::Long(L"\\\\?\\D:\\a"), L"\\\\?\\D:\\a");
    EXPECT_EQ(Unlocker::Short(L"D:\\a"), L"D:\\a");
    // Only the exact upper-case UNC prefix is the UNC form.
    EXPECT_EQ(Unlocker::Short(L"\\\\?\\unc\\srv\\x"), L"unc\\srv\\x");
    EXPECT_EQ(Unlocker::Short(L"\\\\?"), L"\\\\?");
}

}  // namespace
}  // namespace Vantorel::Core
