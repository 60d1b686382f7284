#include "core/uninstall/InstallDate.h"

#include <gtest/gtest.h>

namespace Vantorel::Core::InstallDate {
namespace {

std::wstring Shown(const std::optional<Invariant::DateTime>& t) {
    return t ? Invariant::Format(*t, L"yyyy-MM-dd HH:mm:ss") : L"none";
}

TEST(InstallDateText, TableOfTexts) {
    const struct {
        const wchar_t* text;
        const wchar_t* expected;
    } cases[] = {
        {L"20240301", L"2024-03-01 00:00:00"},
        {L"20240230", L"none"},
        {L"20240229", L"2024-02-29 00:00:00"},
        {L"20230229", L"none"},
        {L"2024-03-01", L"2024-03-01 00:00:00"},
        {L"2024/3/1 14:05:09", L"2024-03-01 14:05:09"},
        {L"2024-03-01T14:05:09Z", L"2024-03-01 14:05:09"},
        {L"2024-03-01 14:05:09.123", L"2024-03-01 14:05:09"},
        {L"03/01/2024", L"2024-03-01 00:00:00"},
        {L"3/1/2024 2:05 PM", L"2024-03-01 14:05:00"},
        {L"1 March 2024", L"2024-03-01 00:00:00"},
        {L"Mar 1, 2024", L"2024-03-01 00:00:00"},
        {L"  2024.03.01  ", L"2024-03-01 00:00:00"},
        {L"13/01/2024", L"none"},
        {L"2024-03-01 25:00", L"none"},
        {L"2024-03", L"none"},
        {L"yesterday", L"none"},
        {L"", L"none"},
        {L"99999999999999999999", L"none"},
        {L"2024-03-01 junk", L"none"},
    };
    for (const auto& c : cases) EXPECT_EQ(Shown(Parse(c.text)), c.expected) << c.text;
}

TEST(InstallDateText, CompactFormIsExact) {
    EXPECT_FALSE(ParseCompact(L" 20240301"));
    EXPECT_FALSE(ParseCompact(L"2024031"));
    EXPECT_FALSE(ParseCompact(L"00000101"));
    EXPECT_TRUE(ParseCompact(L"00010101"));
}

}  // namespace
}  // namespace Vantorel::Core::InstallDate
