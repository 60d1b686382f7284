#include "core/base/AppPaths.h"
#include "core/backups/BackupSession.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/backups/RegFile.h"
#include "core/support/Text.h"
#include "core/files/Unlocker.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempKey;

std::wstring FullPath(const RegLoc& key) { return L"HKEY_LOCAL_MACHINE\\" + key.Path; }

std::wstring ReadUtf16File(const std::wstring& file) {
    const std::string bytes = Fixture::ReadBytes(file);
    if (!bytes.starts_with("\xFF\xFE")) return L"<no UTF-16 byte-order mark>";
    return Text::FromUtf16Le(std::string_view(bytes).substr(2));
}

std::string Le(std::wstring_view text) { return Text::ToUtf16Le(text) + std::string(2, '\0'); }

TEST(BackupSessionExport, WritesKeyTreesDepthFirstInRegeditForm) {
    TempKey root;
    // Created in sorted order, so that the order Windows lists them in is known.
    root.SetString(L"", L"", L"C:\\Tools\\app.exe");
    root.SetRaw(L"", L"Bin", REG_BINARY, "", 0);
    root.SetDword(L"", L"Minus", 0xFFFFFFFF);
    root.SetRaw(L"", L"Multi", REG_MULTI_SZ, "\0\0", 2);
    root.SetDword(L"", L"One", 1);
    const std::string say = Le(L"say \"hi\"\r\nbye");
    root.SetRaw(L"", L"Say", REG_SZ, say.data(), static_cast<DWORD>(say.size()));
    root.SetRaw(L"a", L"X", REG_EXPAND_SZ, "\0\0", 2);
    root.Create(L"a\\deep");
    root.SetString(L"b", L"\u0111\u01B0\u1EDDng", L"\u4E2D");

    BackupSession session(L"Format");
    ASSERT_TRUE(session.SaveKey(root.Loc()));
    EXPECT_TRUE(session.HasRegistry());
    std::wstring sayLine = L"\"Say\"=";
    RegFile::AppendHex(sayLine, L"hex(1):", say, 13);
    const std::wstring top = FullPath(root.Loc());
    const std::wstring expected = L"Windows Registry Editor Version 5.00\r\n\r\n"
                                  L"[" + top + L"]\r\n"
                                  L"@=\"C:\\\\Tools\\\\app.exe\"\r\n"
                                  L"\"Bin\"=hex:\r\n"
                                  L"\"Minus\"=dword:ffffffff\r\n"
                                  L"\"Multi\"=hex(7):00,00\r\n"
                                  L"\"One\"=dword:00000001\r\n" +
                                  sayLine + L"\r\n\r\n"
                                  L"[" + top + L"\\a]\r\n\"X\"=hex(2):00,00\r\n\r\n"
                                  L"[" + top + L"\\a\\deep]\r\n\r\n"
                                  L"[" + top + L"\\b]\r\n\"\u0111\u01B0\u1EDDng\"=\"\u4E2D\"\r\n\r\n";
    EXPECT_EQ(session.Reg(), expected);
    // On disk before the commit: the caller deletes right after saving.
    EXPECT_EQ(ReadUtf16File(PathUtil::Combine(session.Folder(), L"registry.reg")), expected);
    session.Commit();
    EXPECT_EQ(ReadUtf16File(PathUtil::Combine(session.Folder(), L"registry.reg")), expected);
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionExport, SingleValuesAndMissingItems) {
    TempKey root;
    root.SetDword(L"", L"Keep", 7);
    BackupSession session(L"Values");
    EXPECT_TRUE(session.SaveKey(root.Loc().Child(L"missing")));
    EXPECT_FALSE(session.HasRegistry());
    // A value that is not there is saved as its deletion, in a missing key too: the change that
    // follows may create both, and a restore returns to the state without the value.
    EXPECT_TRUE(session.SaveValue(root.Loc().Child(L"missing"), L"x"));
    EXPECT_TRUE(session.HasRegistry());
    EXPECT_TRUE(session.SaveValue(root.Loc(), L"Keep"));
    EXPECT_TRUE(session.SaveValue(root.Loc(), L"Gone"));
    EXPECT_TRUE(session.SaveValue(root.Loc(), L""));
    const std::wstring top = FullPath(root.Loc());
    EXPECT_EQ(session.Reg(), L"Windows Registry Editor Version 5.00\r\n\r\n[" + top + L"\\missing]\r\n\"x\"=-\r\n\r\n[" + top +
                                 L"]\r\n\"Keep\"=dword:00000007\r\n\r\n[" + top + L"]\r\n\"Gone\"=-\r\n\r\n[" + top +
                                 L"]\r\n@=-\r\n\r\n");
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionExport, UnreadableSubkeyIsReportedSoThatNothingIsDeleted) {
    TempKey root;
    root.SetDword(L"open", L"v", 1);
    root.SetDword(L"shut", L"v", 2);
    Fixture::ShutKey(root.Loc().Child(L"shut"));
    BackupSession session(L"Locked");
    const bool complete = session.SaveKey(root.Loc());
    // Where the backup privilege reads through the access list the key is saved completely;
    // otherwise the caller hears that the tree is not all in the backup.
    if (!complete) {
        EXPECT_NE(session.Reg().find(L"; could not read " + root.Loc().Child(L"shut").Display() + L": "), std::wstring::npos)
            << session.Reg();
    } else {
        EXPECT_NE(session.Reg().find(L"\\shut]\r\n\"v\"=dword:00000002"), std::wstring::npos) << session.Reg();
    }
    EXPECT_NE(session.Reg().find(L"\\open]\r\n\"v\"=dword:00000001"), std::wstring::npos);
    Unlocker::TakeRegistryOwnership(root.Loc().Child(L"shut"));
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionExport, KeyNamesWithLineBreaksStayOnTheCommentLine) {
    TempKey root;
    root.SetDword(L"plain", L"v", 1);
    root.SetDword(L"two\r\n[HKEY_LOCAL_MACHINE forged]", L"v", 2);
    BackupSession session(L"Odd names");
    EXPECT_FALSE(session.SaveKey(root.Loc()));  // the odd key cannot be written, so nothing may be deleted
    const std::wstring comment = L"; could not read " + Text::OneLine(root.Loc().Display() + L"\\two\r\n[HKEY_LOCAL_MACHINE forged]") + L": ";
    EXPECT_NE(session.Reg().find(comment), std::wstring::npos) << Text::ToUtf8(session.Reg());
    // What the session writes is always what a restore accepts.
    RegFile::Document document;
    EXPECT_EQ(RegFile::Parse("\xFF\xFE" + Text::ToUtf16Le(session.Reg()), document), std::nullopt);
    for (const auto& key : document.Keys) EXPECT_EQ(key.Path.find(L"forged"), std::wstring::npos);
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionFiles, InfoTextAndFolderName) {
    const auto before = BackupStore::List().size();
    BackupSession session(L"Entry a:b/c?d <x> | \"y\"*");
    session.Info() += L"- RegistryKey: HKLM\\SOFTWARE\\x\r\n! RegistryValue: y\r\n";
    session.Commit();
    const std::wstring name = session.Folder().substr(session.Folder().rfind(L'\\') + 1);
    EXPECT_EQ(name.substr(15), L" Entry abcd x  y");
    EXPECT_TRUE(Text::IEquals(session.Folder().substr(0, session.Folder().rfind(L'\\')), BackupStore::Folder()));
    EXPECT_FALSE(Fixture::Exists(PathUtil::Combine(session.Folder(), L"registry.reg")));

    const std::string info = Fixture::ReadBytes(PathUtil::Combine(session.Folder(), L"info.txt"));
    ASSERT_TRUE(info.starts_with("\xEF\xBB\xBF" "Title=Entry a:b/c?d <x> | \"y\"*\r\nDate="));
    const std::wstring text = Text::FromUtf8(info.substr(3));
    const size_t date = text.find(L"Date=") + 5;
    EXPECT_TRUE(BackupInfo::ParseDate(text.substr(date, 19)));
    EXPECT_TRUE(text.find(L"\r\nMachine=") == date + 19);
    EXPECT_TRUE(text.ends_with(L"\r\n\r\n- RegistryKey: HKLM\\SOFTWARE\\x\r\n! RegistryValue: y\r\n"));
    EXPECT_EQ(BackupStore::List().size(), before + 1);
    Fixture::RemoveTree(session.Folder());
}

TEST(BackupSessionFiles, FolderNamesAreCutCleanedAndNeverShared) {
    const Invariant::DateTime t{2025, 3, 4, 5, 6, 7, 0};
    EXPECT_EQ(BackupSession::FolderName(t, std::nullopt), L"20250304-050607 Uninstall");
    EXPECT_EQ(BackupSession::FolderName(t, std::wstring(100, L'x')), L"20250304-050607 " + std::wstring(60, L'x'));
    EXPECT_EQ(BackupSession::FolderName(t, L"  Vendor Inc.. "), L"20250304-050607 Vendor Inc");
    EXPECT_EQ(BackupSession::FolderName(t, L"::"), L"20250304-050607");
    EXPECT_EQ(BackupSession::InfoHeader(std::nullopt, t, L"PC"), L"Title=\r\nDate=2025-03-04 05:06:07\r\nMachine=PC\r\n\r\n");
    EXPECT_EQ(BackupSession::InfoHeader(L"a\r\n- b\u202E", t, L"PC").substr(0, 27), L"Title=a\\r\\n- b\\u202E\r\nDate=");

    // Two backups of one title within the same second keep separate folders.
    BackupSession first(L"Same"), second(L"Same");
    EXPECT_NE(first.Folder(), second.Folder());
    EXPECT_TRUE(AppPaths::IsTrustedItem(first.Folder()));
    Fixture::RemoveTree(first.Folder());
    Fixture::RemoveTree(second.Folder());
}

}  // namespace
}  // namespace Vantorel::Core
