#include "core/Native.h"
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
