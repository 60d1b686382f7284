#include "core/BackupInfo.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

TEST(BackupInfoText, ReadsTitleDateAndItemCount) {
    BackupInfo info;
    info.Title = L"20250102-030405 Foo";
    info.Date = {2025, 1, 2, 3, 4, 5, 0};
    info.ReadInfo(L"Title=Entry Foo: a/b?\r\nDate=2024-02-29 23:59:58\r\nMachine=PC\r\n\r\n- RegistryKey: HKLM\\x\r\n"
                  L"! RegistryValue: y\r\n- File: z\n-x\r\n- \r\n");
    EXPECT_EQ(info.Title, L"Entry Foo: a/b?");
    EXPECT_EQ(info.DateText(), L"2024-02-29 23:59");
    EXPECT_EQ(info.ItemCount, 3);
}

TEST(BackupInfoText, DateThatDoesNotParseExactlyKeepsTheFolderDate) {
    for (const wchar_t* text : {L"Date=2023-02-29 10:00:00", L"Date=2024-1-02 10:00:00", L"Date=2024-01-02 24:00:00",
                                L"Date= 2024-01-02 10:00:00", L"Date=2024-01-02T10:00:00", L"Date=2024-01-02 10:00",
                                L"date=2024-01-02 10:00:00"}) {
        BackupInfo info;
        info.Date = {2020, 5, 6, 7, 8, 9, 0};
        info.ReadInfo(text);
        EXPECT_EQ(info.DateText(), L"2020-05-06 07:08") << text;
    }
    EXPECT_TRUE(BackupInfo::ParseDate(L"2000-02-29 00:00:00"));
    EXPECT_FALSE(BackupInfo::ParseDate(L"1900-02-29 00:00:00"));
}

TEST(BackupInfoText, NewestFirst) {
    std::vector<BackupInfo> list(3);
    list[0].Date = {2024, 1, 1, 10, 0, 0, 0};
    list[1].Date = {2025, 1, 1, 9, 0, 0, 0};
    list[2].Date = {2024, 1, 1, 10, 0, 1, 0};
    list[0].Title = L"a", list[1].Title = L"b", list[2].Title = L"c";
    std::stable_sort(list.begin(), list.end(), BackupInfo::NewerFirst);
    EXPECT_EQ(list[0].Title + list[1].Title + list[2].Title, L"bca");
}

}  // namespace
}  // namespace Vantorel::Core
