#include "core/base/Native.h"
#include "core/base/WinError.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(NativeRecycle, MissingPathIsNotRecycled) {
    Fixture::TempFolder dir;
    EXPECT_EQ(Native::SendToRecycleBin(dir / L"missing.txt"), ErrorMessage(ERROR_FILE_NOT_FOUND));
    EXPECT_EQ(Native::SendToRecycleBin(L""), L"not a local path");
    EXPECT_EQ(Native::SendToRecycleBin(L"\\\\server\\share\\x"), L"not a local path");
}

// A shell that answers as told whether the item would go to the Recycle Bin, and carries the
// item into a bin folder when it goes on, or fails with the code it is given: Wine's shell has
// no bin that could refuse.
struct ToldShell {
    bool toRecycleBin = true;
    std::wstring bin;
    HRESULT failure = S_OK;
    int asked = 0;
    Native::ShellDelete Shell() {
        return Native::ShellDelete{[this](const std::wstring& path, const Native::ShellDelete::Proceed& proceed) -> HRESULT {
            ++asked;
            if (!proceed(toRecycleBin)) return E_ABORT;
            if (failure != S_OK) return failure;
            const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
            return ::MoveFileExW(path.c_str(), (bin + L"\\" + name).c_str(), 0) && toRecycleBin ? S_OK : E_FAIL;
        }};
    }
};

TEST(NativeRecycle, GoesOnOnlyWhereTheShellWouldRecycle) {
    Fixture::TempFolder dir;
    dir.Write(L"tree\\a.txt", "a");
    const std::wstring item = dir / L"tree";
    ToldShell shell{true, dir.MakeFolder(L"bin")};

    // The shell would delete for good (no Recycle Bin on the drive, too large for it): stopped.
    shell.toRecycleBin = false;
    EXPECT_EQ(Native::SendToRecycleBin(item, shell.Shell()),
              L"Windows would delete it permanently (its drive has no Recycle Bin, or it is too large for it)");
    EXPECT_EQ(Fixture::ReadBytes(item + L"\\a.txt"), "a");

    shell.toRecycleBin = true;
    EXPECT_EQ(Native::SendToRecycleBin(item, shell.Shell()), std::nullopt);
    EXPECT_FALSE(Fixture::Exists(item));
    EXPECT_EQ(Fixture::ReadBytes(dir / L"bin\\tree\\a.txt"), "a");
    EXPECT_EQ(shell.asked, 2);

    // Nothing there, or not a local path: the shell is not even asked.
    EXPECT_TRUE(Native::SendToRecycleBin(item, shell.Shell()));
    EXPECT_TRUE(Native::SendToRecycleBin(L"\\\\server\\share\\x", shell.Shell()));
    EXPECT_EQ(shell.asked, 2);
}

TEST(NativeRecycle, ARefusalSaysTheReasonTheShellGave) {
    Fixture::TempFolder dir;
    const std::wstring item = dir.Write(L"a.txt", "a");
    ToldShell shell{true, dir.MakeFolder(L"bin")};
    // A Windows error wrapped in the code is said in Windows' own words.
    const struct {
        HRESULT code;
        std::wstring reason;
    } cases[] = {
        {HRESULT_FROM_WIN32(ERROR_SHARING_VIOLATION), ErrorMessage(ERROR_SHARING_VIOLATION)},
        {HRESULT_FROM_WIN32(ERROR_ACCESS_DENIED), ErrorMessage(ERROR_ACCESS_DENIED)},
        {static_cast<HRESULT>(0x80270027), L"it is in use by another program"},     // the copy engine's sharing violation
        {static_cast<HRESULT>(0x8027003A), L"its drive has no Recycle Bin"},
        {static_cast<HRESULT>(0x80270037),
         L"Windows would delete it permanently (its drive has no Recycle Bin, or it is too large for it)"},
        {S_FALSE, L"the shell did not report it in the Recycle Bin"},
    };
    for (const auto& c : cases) {
        shell.failure = c.code;
        EXPECT_EQ(Native::SendToRecycleBin(item, shell.Shell()), c.reason) << std::hex << c.code;
        EXPECT_EQ(Fixture::ReadBytes(item), "a");
    }
    EXPECT_EQ(Native::ShellFailure(static_cast<HRESULT>(0x80271234)), L"the shell stopped with error 0x80271234");
}

TEST(NativeRecycle, ShellThatGoesOnDespiteTheRefusalIsNotBelieved) {
    // A shell that deletes although it was told to stop still does not count as recycling.
    Fixture::TempFolder dir;
    const std::wstring item = dir.Write(L"a.txt", "a");
    const Native::ShellDelete stubborn{[](const std::wstring& path, const Native::ShellDelete::Proceed& proceed) -> HRESULT {
        (void)proceed(false);
        return ::DeleteFileW(path.c_str()) ? S_OK : E_FAIL;
    }};
    EXPECT_TRUE(Native::SendToRecycleBin(item, stubborn));
}

TEST(NativeRecycle, NeverDeletesWithoutRecycling) {
    // Whatever the shell can do here, an item is either in the Recycle Bin (reported so and
    // gone from its place) or still where it was (with a reason): never silently destroyed.
    Fixture::TempFolder dir;
    const std::wstring folder = dir.MakeFolder(L"tree");
    dir.Write(L"tree\\a.txt", "a");
    dir.Write(L"tree\\sub\\b.txt", "b");
    const auto refused = Native::SendToRecycleBin(folder);
    EXPECT_EQ(Fixture::Exists(folder), refused.has_value());
    if (refused) {
        EXPECT_FALSE(refused->empty());
        EXPECT_EQ(Fixture::ReadBytes(folder + L"\\sub\\b.txt"), "b");
    }
}

TEST(NativePrivilege, KnownAndUnknownNames) {
    EXPECT_TRUE(Native::EnablePrivilege(L"SeBackupPrivilege"));
    EXPECT_TRUE(Native::EnablePrivilege(L"SeRestorePrivilege"));
    EXPECT_FALSE(Native::EnablePrivilege(L"SeNoSuchPrivilege"));
}

TEST(NativeProcessEntry, SizeIsTheWindowsLayout) {
    PROCESSENTRY32W entry{};
    entry.dwSize = sizeof(entry);
    EXPECT_EQ(entry.dwSize, 568u);
}

}  // namespace
}  // namespace Vantorel::Core
