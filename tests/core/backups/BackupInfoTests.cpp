#include "core/backups/BackupInfo.h"
#include "core/support/Text.h"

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

TEST(BackupInfoText, RegistryRecordIsReadButIsNoItem) {
    const std::wstring digest(64, L'a');
    BackupInfo info;
    info.ReadInfo(L"Title=x\r\nDate=2024-02-29 23:59:58\r\nMachine=PC\r\nRegistry=1234 bytes, SHA-256 " + digest +
                  L"\r\n\r\n- RegistryKey: HKLM\\x\r\n");
    EXPECT_EQ(info.ItemCount, 1);
    ASSERT_TRUE(info.RegistryRecord);
    EXPECT_EQ(RegistryFileRecord::Parse(*info.RegistryRecord), (RegistryFileRecord{1234, digest}));
    EXPECT_EQ(RegistryFileRecord::Parse(RegistryFileRecord{0, digest}.Text()), (RegistryFileRecord{0, digest}));
    EXPECT_EQ((RegistryFileRecord{999999999999999999, digest}).Text(), L"999999999999999999 bytes, SHA-256 " + digest);

    BackupInfo old;
    old.ReadInfo(L"Title=x\r\nDate=2024-02-29 23:59:58\r\nMachine=PC\r\n\r\n");
    EXPECT_FALSE(old.RegistryRecord);

    for (const std::wstring& bad : std::vector<std::wstring>
         {std::wstring(), L"1234 bytes, SHA-256 " + digest.substr(1), L"1234 bytes, SHA-256 " + digest + L" ",
          L"1234 bytes, SHA-256 " + std::wstring(64, L'A'), L"01234 bytes, SHA-256 " + digest,
          L"-1 bytes, SHA-256 " + digest, L" bytes, SHA-256 " + digest, L"1234 bytes SHA-256 " + digest,
          L"1234567890123456789 bytes, SHA-256 " + digest, L"12x4 bytes, SHA-256 " + digest})
        EXPECT_FALSE(RegistryFileRecord::Parse(bad)) << Text::ToUtf8(bad);
}

// What the backup writes ahead, before its commit: the header marked open, then item lines.
const std::wstring kOpenInfo = std::wstring(BackupInfo::OpenMark) +
                               L"Title=Remove Foo\r\nDate=2024-02-29 23:59:58\r\nMachine=PC\r\n\r\n"
                               L"- RegistryKey: HKLM\\x\r\n! File: y (in use)\r\n- RegistryValue: HKLM\\z : v\r\n";

TEST(BackupInfoText, AnOpenOrUnfinishedRecordIsInterrupted) {
    BackupInfo open;
    open.ReadInfo(kOpenInfo);
    EXPECT_TRUE(open.Interrupted);
    EXPECT_EQ(open.Title, L"Remove Foo");
    EXPECT_EQ(open.ItemCount, 2);
    // As the commit writes it, and as every earlier version wrote it.
    BackupInfo committed;
    committed.ReadInfo(kOpenInfo.substr(std::wstring_view(BackupInfo::OpenMark).size()));
    EXPECT_FALSE(committed.Interrupted);
    EXPECT_EQ(committed.ItemCount, 2);
    // The mark counts only in the header; an item may be named like it.
    BackupInfo item;
    item.ReadInfo(L"Title=x\r\nDate=2024-02-29 23:59:58\r\nMachine=PC\r\n\r\nState=open\r\n");
    EXPECT_FALSE(item.Interrupted);
}

// A kill or a power loss at any moment: the open record cut at every length, or its tail
// zero-filled. It always reads as interrupted, with no more items than were written and never
// a cut title.
TEST(BackupInfoText, CutOrZeroFilledOpenRecordStaysInterrupted) {
    for (size_t length = 0; length <= kOpenInfo.size(); ++length) {
        for (const bool zeroFilled : {false, true}) {
            std::wstring text = kOpenInfo.substr(0, length);
            if (zeroFilled) text.append(kOpenInfo.size() - length, L'\0');
            BackupInfo info;
            info.Title = L"folder name";
            info.ReadInfo(text);
            const std::string where = "cut at " + std::to_string(length) + (zeroFilled ? " zero-filled" : "");
            EXPECT_TRUE(info.Interrupted) << where;
            EXPECT_LE(info.ItemCount, 2) << where;
            EXPECT_TRUE(info.Title == L"folder name" || info.Title == L"Remove Foo") << where;
        }
    }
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
