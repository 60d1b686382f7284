// The quick cleanup on real files of the test prefix: a planted tree with old, recent,
// read-only and held-open files, a running installer, the prefix's link to a folder outside,
// and thumbnail caches matched by their long names.
#include "tools/cleanup/QuickCleaner.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/files/UnlockerSystem.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/SwappedFolder.h"

#include <gtest/gtest.h>
#include <shlobj.h>

#include <algorithm>
#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::Exists;
using Fixture::TempFolder;

// Made and last written two years ago.
void MakeOld(const std::wstring& path) {
    UniqueFileHandle handle(::CreateFileW(path.c_str(), FILE_WRITE_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                          OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr));
    if (!handle) throw std::runtime_error("test could not open an entry to date it");
    FILETIME now{};
    ::GetSystemTimeAsFileTime(&now);
    ULARGE_INTEGER ticks{{now.dwLowDateTime, now.dwHighDateTime}};
    ticks.QuadPart -= 2ull * 365 * 24 * 3600 * 10'000'000;
    const FILETIME old{ticks.LowPart, ticks.HighPart};
    if (!::SetFileTime(handle.get(), &old, &old, &old)) throw std::runtime_error("test could not date an entry");
}

std::wstring OldFile(const TempFolder& folder, const std::wstring& relative, std::string_view bytes) {
    const std::wstring path = folder.Write(relative, bytes);
    MakeOld(path);
    return path;
}

std::wstring LocalAppData() { return KnownFolderPath(FOLDERID_LocalAppData); }

class RunningProgram {
public:
    explicit RunningProgram(const std::wstring& exe) : process_(Fixture::StartProgram(exe, L"--sleep -1")) {}
    ~RunningProgram() {
        ::TerminateProcess(process_.get(), 0);
        (void)Fixture::Ends(process_.get());
    }

private:
    UniqueHandle process_;
};

TEST(QuickCleanerWindows, EmptyingARealTree) {
    TempFolder temp;
    OldFile(temp, L"a.log", "12345");
    const std::wstring readOnly = OldFile(temp, L"ro.txt", "123");
    ASSERT_TRUE(::SetFileAttributesW(readOnly.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    const std::wstring held = OldFile(temp, L"held.dat", "1234567");
    OldFile(temp, L"sub\\deeper\\b.bin", "1234567890");
    MakeOld(temp / L"sub\\deeper");
    MakeOld(temp / L"sub");
    const std::wstring recent = temp.Write(L"recent.msi", "1234");
    UniqueFileHandle holder(::CreateFileW(held.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
    ASSERT_TRUE(holder);

    QuickCleanerSystem& system = QuickCleaner::RealSystem();
    const QuickCleaner::Keep keep{system.Now(), {}};
    int32_t files = 0;
    EXPECT_EQ(QuickCleaner::MeasureFolderSize(temp.Path(), files, {}, system, &keep), 5 + 3 + 7 + 10);
    EXPECT_EQ(files, 4);
    const auto freed = QuickCleaner::EmptyDirectorySafe(temp.Path(), {}, system, &keep);
    EXPECT_EQ(freed.Bytes, 18);
    EXPECT_EQ(freed.InUse, 1);
    EXPECT_TRUE(Exists(temp.Path()));
    EXPECT_TRUE(Exists(held));
    EXPECT_TRUE(Exists(recent));
    for (const wchar_t* gone : {L"a.log", L"ro.txt", L"sub"}) EXPECT_FALSE(Exists(temp / gone)) << gone;
}

TEST(QuickCleanerWindows, ALinkIsNeitherEnteredNorCounted) {
    // The prefix's own link to a folder outside (a host link, which Wine shows as a reparse point).
    const std::wstring box = L"C:\\VantorelFixtures\\links\\box";
    const std::wstring kept = L"C:\\VantorelFixtures\\links\\target\\kept.txt";
    ASSERT_TRUE(Exists(kept));
    int32_t files = 0;
    EXPECT_EQ(QuickCleaner::MeasureFolderSize(box, files, {}, QuickCleaner::RealSystem()), 0);
    EXPECT_EQ(files, 0);
    const auto freed = QuickCleaner::EmptyDirectorySafe(box, {}, QuickCleaner::RealSystem());
    EXPECT_EQ(freed.Bytes, 0);
    EXPECT_TRUE(Exists(kept));
    EXPECT_EQ(Fixture::ReadBytes(kept), "reached only through the link\n");
}

TEST(QuickCleanerWindows, NothingIsReachedThroughAFolderSwappedForALink) {
    TempFolder temp;
    const std::wstring victim = OldFile(temp, L"swapped\\victim.txt", "must stay");
    const std::wstring deeper = OldFile(temp, L"swapped\\deeper\\victim.txt", "must stay");
    const std::wstring other = OldFile(temp, L"other.log", "12345");
    MakeOld(temp / L"swapped\\deeper");
    MakeOld(temp / L"swapped");
    Fixture::SwappedFolder files(L"swapped");
    const auto system = QuickCleaner::RealSystemOver(files);

    std::vector<CleanupEntry> entries;
    EXPECT_FALSE(system->List(temp / L"swapped", entries));
    EXPECT_EQ(system->Attributes(victim), std::nullopt);
    EXPECT_EQ(system->FileLength(victim), std::nullopt);
    EXPECT_FALSE(system->RemoveFile(victim, FILE_ATTRIBUTE_READONLY, true));
    EXPECT_FALSE(system->RemoveFolder(temp / L"swapped\\deeper"));
    // The walk that listed it as a folder is refused inside it, and still empties the rest.
    const auto freed = QuickCleaner::EmptyDirectorySafe(temp.Path(), {}, *system);
    EXPECT_EQ(freed.Bytes, 5);
    EXPECT_EQ(freed.InUse, 1);
    EXPECT_FALSE(Exists(other));
    EXPECT_EQ(Fixture::ReadBytes(victim), "must stay");
    EXPECT_EQ(Fixture::ReadBytes(deeper), "must stay");
    EXPECT_GT(files.LinkSeen, 0);
    EXPECT_EQ(files.OpenedBelow, std::vector<std::wstring>{});
}

TEST(QuickCleanerWindows, UserTempKeepsARunningInstallersFolder) {
    const std::wstring temp = PathUtil::Combine(LocalAppData(), L"Temp");
    ::SHCreateDirectoryExW(nullptr, temp.c_str(), nullptr);
    const std::wstring installer = PathUtil::Combine(temp, L"vt-installer");
    ::CreateDirectoryW(installer.c_str(), nullptr);
    const std::wstring setup = PathUtil::Combine(installer, L"setup.exe");
    ASSERT_TRUE(::CopyFileW(Fixture::ProgramPath(L"proctree").c_str(), setup.c_str(), FALSE));
    Fixture::WriteBytes(PathUtil::Combine(installer, L"payload.cab"), "payload");
    for (const wchar_t* name : {L"setup.exe", L"payload.cab"}) MakeOld(PathUtil::Combine(installer, name));
    MakeOld(installer);
    const std::wstring old = PathUtil::Combine(temp, L"vt-old.tmp");
    Fixture::WriteBytes(old, "old");
    MakeOld(old);
    const std::wstring recent = PathUtil::Combine(temp, L"vt-recent.tmp");
    Fixture::WriteBytes(recent, "recent");
    RunningProgram running(setup);

    const auto folders = QuickCleaner::RealSystem().InstallerFolders();
    EXPECT_NE(std::find_if(folders.begin(), folders.end(), [&](const std::wstring& f) { return Text::IEquals(f, installer); }),
              folders.end());
    auto items = QuickCleaner::CreateItems();
    items.resize(1);  // user_temp
    const auto report = QuickCleaner::Clean(items, {}, {});
    EXPECT_FALSE(Exists(old));
    EXPECT_TRUE(Exists(recent));
    EXPECT_TRUE(Exists(PathUtil::Combine(installer, L"payload.cab")));
    EXPECT_TRUE(Exists(setup));
    EXPECT_GE(report.FreedBytes, 3);
}

TEST(QuickCleanerWindows, ThumbnailCachesInTheExplorerFolder) {
    const std::wstring explorer = PathUtil::Combine(LocalAppData(), L"Microsoft\\Windows\\Explorer");
    ::SHCreateDirectoryExW(nullptr, explorer.c_str(), nullptr);
    const std::wstring thumbs = PathUtil::Combine(explorer, L"thumbcache_96.db");
    const std::wstring index = PathUtil::Combine(explorer, L"thumbcache_idx.db");
    const std::wstring icons = PathUtil::Combine(explorer, L"iconcache_96.db");
    Fixture::WriteBytes(thumbs, std::string(96, 't'));
    Fixture::WriteBytes(index, std::string(4, 'i'));
    Fixture::WriteBytes(icons, std::string(50, 'c'));
    ASSERT_TRUE(::SetFileAttributesW(thumbs.c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_SYSTEM));
    auto items = QuickCleaner::CreateItems();
    std::vector<CleanupItem> chosen{items[6]};
    ASSERT_EQ(chosen[0].Id, L"thumb_shader");
    QuickCleaner::ScanSizes(chosen, {}, {});
    EXPECT_GE(chosen[0].SizeBytes.Get(), 100);
    const auto report = QuickCleaner::Clean(chosen, {}, {});
    EXPECT_GE(report.FreedBytes, 100);
    EXPECT_FALSE(Exists(thumbs));
    EXPECT_FALSE(Exists(index));
    EXPECT_TRUE(Exists(icons));
    ::DeleteFileW(icons.c_str());
}

}  // namespace
}  // namespace Vantorel::Core
