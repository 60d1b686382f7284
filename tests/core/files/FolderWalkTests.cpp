#include "core/files/FolderWalk.h"

#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

std::vector<std::wstring> AllFiles(const std::wstring& root) {
    std::vector<std::wstring> files;
    const bool listed = FolderWalk::Files(root, [&](const std::wstring& path, const FolderWalk::Entry&) { files.push_back(path); }, {});
    EXPECT_TRUE(listed) << Text::ToUtf8(root);
    std::sort(files.begin(), files.end());
    return files;
}

TEST(FolderWalk, ALinkIsNeverEnteredSoALoopEnds) {
    const std::wstring root = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\walk";
    EXPECT_EQ(AllFiles(root), (std::vector<std::wstring>{root + L"\\a\\b\\deeper.txt", root + L"\\a\\file.txt"}));
    EXPECT_TRUE(FolderWalk::Subfolders(root + L"\\a\\b").empty());
    EXPECT_EQ(FolderWalk::Subfolders(root + L"\\a"), std::vector<std::wstring>{root + L"\\a\\b"});
    EXPECT_TRUE(FolderWalk::IsPlainFolder(root + L"\\a\\b"));
    EXPECT_FALSE(FolderWalk::IsPlainFolder(root + L"\\a\\b\\loop"));
    EXPECT_FALSE(FolderWalk::IsPlainFolder(root + L"\\a\\file.txt"));
}

TEST(FolderWalk, HiddenAndSystemEntriesAreLeftOut) {
    const Fixture::TempFolder folder;
    const std::wstring shown = folder.Write(L"shown.txt");
    const std::wstring hidden = folder.Write(L"hidden.txt");
    folder.Write(L"Secret\\inside.txt");
    ::SetFileAttributesW(hidden.c_str(), FILE_ATTRIBUTE_HIDDEN);
    ::SetFileAttributesW((folder / L"Secret").c_str(), FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(AllFiles(folder.Path()), std::vector<std::wstring>{shown});

    std::vector<FolderWalk::Entry> entries;
    ASSERT_TRUE(FolderWalk::List(folder.Path(), entries));
    EXPECT_EQ(entries.size(), 3u);  // a plain listing shows everything
}

TEST(FolderWalk, MissingFolderAndStop) {
    std::vector<FolderWalk::Entry> entries;
    EXPECT_FALSE(FolderWalk::List(L"C:\\VantorelTests\\NoSuchFolder", entries));
    EXPECT_FALSE(FolderWalk::Files(L"C:\\VantorelTests\\NoSuchFolder", [](const std::wstring&, const FolderWalk::Entry&) {}, {}));
    const Fixture::TempFolder folder;
    folder.Write(L"x.txt");
    std::stop_source stop;
    stop.request_stop();
    EXPECT_THROW(FolderWalk::Files(folder.Path(), [](const std::wstring&, const FolderWalk::Entry&) {}, stop.get_token()),
                 Cancelled);
}

}  // namespace
}  // namespace Vantorel::Core
