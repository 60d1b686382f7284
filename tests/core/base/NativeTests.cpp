#include "core/base/Native.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(NativeRecycle, MissingPathIsNotRecycled) {
    Fixture::TempFolder dir;
    EXPECT_FALSE(Native::RecycleSilently(dir / L"missing.txt"));
    EXPECT_FALSE(Native::RecycleSilently(L""));
    EXPECT_FALSE(Native::RecycleSilently(L"\\\\server\\share\\x"));
}

// A shell that answers as told whether the item would go to the Recycle Bin, and carries the
// item into a bin folder when it goes on: Wine's shell has neither the operation nor a bin
// that could refuse.
struct ToldShell {
    bool toRecycleBin = true;
    std::wstring bin;
    int asked = 0;
    Native::ShellDelete Shell() {
        return Native::ShellDelete{[this](const std::wstring& path, const Native::ShellDelete::Proceed& proceed) {
            ++asked;
            if (!proceed(toRecycleBin)) return false;
            const std::wstring name = path.substr(path.find_last_of(L'\\') + 1);
            return ::MoveFileExW(path.c_str(), (bin + L"\\" + name).c_str(), 0) != FALSE && toRecycleBin;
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
    EXPECT_FALSE(Native::RecycleSilently(item, shell.Shell()));
    EXPECT_EQ(Fixture::ReadBytes(item + L"\\a.txt"), "a");

    shell.toRecycleBin = true;
    EXPECT_TRUE(Native::RecycleSilently(item, shell.Shell()));
    EXPECT_FALSE(Fixture::Exists(item));
    EXPECT_EQ(Fixture::ReadBytes(dir / L"bin\\tree\\a.txt"), "a");
    EXPECT_EQ(shell.asked, 2);

    // Nothing there, or not a local path: the shell is not even asked.
    EXPECT_FALSE(Native::RecycleSilently(item, shell.Shell()));
    EXPECT_FALSE(Native::RecycleSilently(L"\\\\server\\share\\x", shell.Shell()));
    EXPECT_EQ(shell.asked, 2);
}

TEST(NativeRecycle, ShellThatGoesOnDespiteTheRefusalIsNotBelieved) {
    // A shell that deletes although it was told to stop still does not count as recycling.
    Fixture::TempFolder dir;
    const std::wstring item = dir.Write(L"a.txt", "a");
    const Native::ShellDelete stubborn{[](const std::wstring& path, const Native::ShellDelete::Proceed& proceed) {
        (void)proceed(false);
        return ::DeleteFileW(path.c_str()) != FALSE;
    }};
    EXPECT_FALSE(Native::RecycleSilently(item, stubborn));
}

TEST(NativeRecycle, NeverDeletesWithoutRecycling) {
    // Whatever the shell can do here, an item is either in the Recycle Bin (reported true and
    // gone from its place) or still where it was (reported false): never silently destroyed.
    Fixture::TempFolder dir;
    const std::wstring folder = dir.MakeFolder(L"tree");
    dir.Write(L"tree\\a.txt", "a");
    dir.Write(L"tree\\sub\\b.txt", "b");
    const bool recycled = Native::RecycleSilently(folder);
    EXPECT_EQ(Fixture::Exists(folder), !recycled);
    if (!recycled) {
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
