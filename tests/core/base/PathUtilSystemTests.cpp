// The parts of PathUtil that ask Windows, against the test prefix's real folders and files.
#include "core/base/PathUtil.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <windows.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;

TEST(PathUtilSystem, SystemFoldersComeFromWindows) {
    EXPECT_TRUE(PathUtil::FolderExists(PathUtil::Windows()));
    EXPECT_EQ(PathUtil::System32(), PathUtil::Windows() + L"\\System32");
    EXPECT_TRUE(PathUtil::FolderExists(PathUtil::ProgramFiles()));
    EXPECT_TRUE(PathUtil::FolderExists(PathUtil::ProgramData()));
    wchar_t w6432[MAX_PATH];
    if (::GetEnvironmentVariableW(L"ProgramW6432", w6432, MAX_PATH)) {
        EXPECT_EQ(PathUtil::ProgramFiles(), w6432);
    }
}

TEST(PathUtilSystem, ExtractExecutableProbesTheDisk) {
    TempFolder dir;
    dir.Write(L"Program Files\\App\\uninst.exe");
    dir.Write(L"Program Files\\App\\u.exe");
    const std::wstring app = dir / L"Program Files\\App";
    struct Case {
        std::wstring command;
        std::optional<std::wstring> expected;
    } cases[] = {
        {L"\"" + app + L"\\u.exe\" /x", app + L"\\u.exe"},
        {app + L"\\uninst.exe /S", app + L"\\uninst.exe"},
        {app + L"\\uninst /S", app + L"\\uninst.exe"},
        {app + L"\\uninst.exe,-1", app + L"\\uninst.exe"},
        {L"MsiExec.exe /X{12345678-1234-1234-1234-123456789012}", L"MsiExec.exe"},
        {L"\"\"", L""},
        {L"", std::nullopt},
        {L"   ", std::nullopt},
        {L"\"D:\\No Close\\x.exe /S", L"D:\\No Close\\x.exe /S"},
        {L"D:\\Missing\\setup.EXE /uninstall", L"D:\\Missing\\setup.EXE"},
        {L"D:\\Missing\\tool -x", L"D:\\Missing\\tool"},
        {L"noext", L"noext"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathUtil::ExtractExecutable(c.command, true), c.expected) << c.command;
}

TEST(PathUtilSystem, LongFormSpellsOutShortNamesOfWhatExists) {
    TempFolder dir;
    const std::wstring app = dir.MakeFolder(L"Long Vendor Name\\Application Folder");
    wchar_t buffer[MAX_PATH];
    const DWORD n = ::GetShortPathNameW(app.c_str(), buffer, MAX_PATH);
    ASSERT_GT(n, 0u);
    const std::wstring shortApp(buffer, n);
    ASSERT_NE(shortApp, app) << "no short names on this volume";
    const struct {
        std::wstring path, expected;
    } cases[] = {
        {shortApp, app},
        {shortApp + L"\\gone\\app.exe", app + L"\\gone\\app.exe"},  // below it, nothing exists any more
        {app, app},
        {dir.Path() + L"\\NO~SUCH\\x", dir.Path() + L"\\NO~SUCH\\x"},
        {L"Q:\\MISSIN~1\\x", L"Q:\\MISSIN~1\\x"},
        {L"C:\\", L"C:\\"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathUtil::LongForm(c.path), c.expected) << c.path;
}

TEST(PathUtilSystem, ExpandLeavesUnknownVariables) {
    ::SetEnvironmentVariableW(L"VANTOREL_TEST_VAR", L"C:\\Here");
    EXPECT_EQ(PathUtil::Expand(L"%VANTOREL_TEST_VAR%\\x", true), L"C:\\Here\\x");
    EXPECT_EQ(PathUtil::Expand(L"%NO_SUCH_VARIABLE_X%\\y", true), L"%NO_SUCH_VARIABLE_X%\\y");
    EXPECT_EQ(PathUtil::Expand(L"", true), L"");
    EXPECT_EQ(PathUtil::Expand(L"plain", true), L"plain");
}

TEST(PathUtilSystem, ServiceImagePathsBecomeWin32Paths) {
    const std::wstring win = PathUtil::Windows();
    EXPECT_EQ(PathUtil::FromNtPath(L"\\SystemRoot\\System32\\drivers\\x.sys"), win + L"\\System32\\drivers\\x.sys");
    EXPECT_EQ(PathUtil::FromNtPath(L"System32\\drivers\\x.sys"), win + L"\\System32\\drivers\\x.sys");
    EXPECT_EQ(PathUtil::FromNtPath(L"\\??\\D:\\Tools\\svc.exe"), L"D:\\Tools\\svc.exe");
    EXPECT_EQ(PathUtil::FromNtPath(L"  \"C:\\Program Files\\s.exe\" -k  "), L"\"C:\\Program Files\\s.exe\" -k");
    EXPECT_EQ(PathUtil::FromNtPath(L""), L"");
}

TEST(PathUtilSystem, NetworkPathsAreNeverProbed) {
    // Wine serves \\server\share from the prefix's dosdevices\unc\server\share: put a real
    // share there, so that a probe would find what it looks for.
    wchar_t prefix[MAX_PATH];
    const DWORD n = ::GetEnvironmentVariableW(L"VANTOREL_TEST_PREFIX", prefix, MAX_PATH);
    ASSERT_TRUE(n > 0 && n < MAX_PATH) << "runs only in a test prefix";
    std::wstring share = L"\\\\?\\unix" + std::wstring(prefix, n);
    for (const wchar_t* part : {L"\\dosdevices\\unc", L"\\server", L"\\share"}) {
        share += part;
        ::CreateDirectoryW(share.c_str(), nullptr);
    }
    Fixture::WriteBytes(share + L"\\setup.exe", "MZ");
    ASSERT_NE(::GetFileAttributesW(L"\\\\server\\share\\setup.exe"), INVALID_FILE_ATTRIBUTES);

    EXPECT_FALSE(PathUtil::FileExists(L"\\\\server\\share\\setup.exe"));
    EXPECT_FALSE(PathUtil::FileExists(L"\\\\?\\UNC\\server\\share\\setup.exe"));
    EXPECT_FALSE(PathUtil::FileExists(L"//server/share/setup.exe"));
    EXPECT_FALSE(PathUtil::FolderExists(L"\\\\server\\share"));
    // Found by probing it would be "\\server\share\setup.exe".
    EXPECT_EQ(PathUtil::ExtractExecutable(L"\\\\server\\share\\setup /x", true), L"\\\\server\\share\\setup");
    EXPECT_EQ(PathUtil::ExtractExecutable(L"\\\\server\\share\\setup.exe /x", true), L"\\\\server\\share\\setup.exe");
}

}  // namespace
}  // namespace Vantorel::Core
