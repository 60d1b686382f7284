// The force-delete engine on real trees of the test prefix: attributes, long paths, names
// Windows dislikes, files held open by another process, the restart queue and links.
#include "core/files/Unlocker.h"
#include "core/base/AppPaths.h"
#include "core/base/PathUtil.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/HeldFiles.h"
#include "UnlockerFaults.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::HeldFiles;
using Fixture::TempFolder;
using Testing::FaultySystem;
using Testing::Rungs;

// The sources queued for deletion at the next restart, as Windows will read them: pairs of
// source and target with an empty target, so the value is read raw (an empty string inside a
// multi-string would end it for an ordinary reader).
std::vector<std::wstring> PendingDeletes() {
    const RegLoc key(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\Session Manager");
    UniqueKey handle = key.Open();
    DWORD size = 0;
    if (!handle || ::RegQueryValueExW(handle.get(), L"PendingFileRenameOperations", nullptr, nullptr, nullptr, &size) != 0)
        return {};
    std::wstring raw(size / sizeof(wchar_t), L'\0');
    ::RegQueryValueExW(handle.get(), L"PendingFileRenameOperations", nullptr, nullptr, reinterpret_cast<BYTE*>(raw.data()), &size);
    std::vector<std::wstring> sources;
    size_t start = 0;
    for (bool source = true; start < raw.size(); source = !source) {
        const size_t end = std::min(raw.find(L'\0', start), raw.size());
        if (source && end > start) sources.push_back(raw.substr(start, end - start));
        start = end + 1;
    }
    return sources;
}

size_t PendingIndex(const std::wstring& path) {
    const auto lines = PendingDeletes();
    for (size_t i = 0; i < lines.size(); ++i)
        if (Text::IEndsWith(lines[i], path.substr(2))) return i;  // "\??\C:\..." for "C:\..."
    return std::wstring::npos;
}

TEST(UnlockerPaths, ExtendedFormsRoundTrip) {
    struct Case {
        std::wstring Plain, Long, Short;
    } cases[] = {
        {L"D:\\a", L"\\\\?\\D:\\a", L"D:\\a"},
        {L"\\\\srv\\share\\f", L"\\\\?\\UNC\\srv\\share\\f", L"\\\\srv\\share\\f"},
        {L"\\\\?\\D:\\a", L"\\\\?\\D:\\a", L"D:\\a"},
        // Only the exact upper-case prefix is the UNC form.
        {L"\\\\?\\unc\\srv\\f", L"\\\\?\\unc\\srv\\f", L"unc\\srv\\f"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Unlocker::Long(c.Plain), c.Long) << Text::ToUtf8(c.Plain);
        EXPECT_EQ(Unlocker::Short(c.Long), c.Short) << Text::ToUtf8(c.Plain);
    }
}

TEST(UnlockerPaths, ParentLinksAreNamed) {
    // A host link seen through the build drive: a reparse point with tag 0, as Wine shows links.
    const std::wstring fixture = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    EXPECT_EQ(Unlocker::CheckReparseAncestors(fixture + L"\\link\\file.txt"),
              L"path passes through a junction or symbolic link: " + fixture + L"\\link");
    EXPECT_EQ(Unlocker::CheckReparseAncestors(fixture + L"\\link"), std::nullopt);  // the path itself is not judged
    EXPECT_EQ(Unlocker::CheckReparseAncestors(L"relative\\x"), L"invalid path");
    EXPECT_EQ(Unlocker::CheckReparseAncestors(L""), L"invalid path");
    EXPECT_TRUE(Unlocker::Exists(fixture));
    EXPECT_FALSE(Unlocker::Exists(fixture + L"\\missing"));
}

TEST(UnlockerDelete, AwkwardTreeGoesOnTheFirstAttempt) {
    TempFolder temp;
    const std::wstring root = temp.MakeFolder(L"tree");
    const std::wstring longRoot = Unlocker::Long(root);
    const DWORD attributes[] = {FILE_ATTRIBUTE_READONLY, FILE_ATTRIBUTE_HIDDEN, FILE_ATTRIBUTE_SYSTEM,
                                FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM};
    for (DWORD a : attributes) {
        const std::wstring file = temp.Write(L"tree\\attr" + Invariant::Integer(a) + L".txt");
        ASSERT_TRUE(::SetFileAttributesW(file.c_str(), a));
    }
    // Deeper than MAX_PATH, and names only the extended form can reach.
    std::wstring deep = longRoot;
    for (int i = 0; i < 12; ++i) {
        deep += L"\\" + std::wstring(30, static_cast<wchar_t>(L'a' + i));
        ASSERT_TRUE(::CreateDirectoryW(deep.c_str(), nullptr));
    }
    for (const wchar_t* name : {L"trailing dot.", L"trailing blank ", L"CON", L"nul.txt", L"deep file.txt"})
        Fixture::WriteBytes(deep + L"\\" + name, "x");
    ASSERT_TRUE(::CreateDirectoryW((longRoot + L"\\folder.").c_str(), nullptr));
    ASSERT_TRUE(::SetFileAttributesW((longRoot + L"\\folder.").c_str(), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN));
    ASSERT_GT(deep.size(), 300u);

    FaultySystem system;
    const auto result = Unlocker::Delete(root, DeleteOptions{}, system);
    EXPECT_EQ(result.Status, DeleteStatus::Deleted);
    EXPECT_EQ(result.Message, std::nullopt);
    EXPECT_TRUE(system.SecuredNames.empty());  // no escalation
    EXPECT_FALSE(Fixture::Exists(root));
}

TEST(UnlockerDelete, RefusalsAndAbsence) {
    TempFolder temp;
    const std::wstring fixture = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    struct Case {
        std::wstring Path;
        DeleteStatus Status;
        std::optional<std::wstring> Message;  // checked when set
    } cases[] = {
        {L"relative\\x", DeleteStatus::Refused, L"invalid path"},
        {L"\\\\server\\share\\x", DeleteStatus::Refused, L"invalid path"},
        {fixture + L"\\link\\file.txt", DeleteStatus::Refused, std::nullopt},
        {temp / L"missing", DeleteStatus::NotFound, std::nullopt},
    };
    for (const auto& c : cases) {
        const auto result = Unlocker::Delete(c.Path, DeleteOptions{});
        EXPECT_EQ(result.Status, c.Status) << Text::ToUtf8(c.Path);
        if (c.Message) {
            EXPECT_EQ(result.Message, c.Message) << Text::ToUtf8(c.Path);
        }
    }
    EXPECT_TRUE(Fixture::Exists(fixture + L"\\target\\file.txt"));
}

TEST(UnlockerDelete, InsideOwnDataDeletesOnlyInsideTheDataFolder) {
    // The data folder is refused by the safety guard as a whole; a backup the user deletes
    // lies inside it, and only such a path passes instead.
    const std::wstring data = AppPaths::Data();
    const std::wstring backup = PathUtil::Combine(data, L"Backups\\" + Fixture::UniqueName(L"OwnData"));
    ASSERT_EQ(AppPaths::EnsureSecureFolder(data), std::nullopt);
    ASSERT_EQ(AppPaths::EnsureSecureFolder(PathUtil::Combine(data, L"Backups")), std::nullopt);
    ASSERT_EQ(AppPaths::EnsureSecureFolder(backup), std::nullopt);
    Fixture::WriteBytes(PathUtil::Combine(backup, L"info.txt"), "Title=x\r\n");
    TempFolder outside;
    Fixture::WriteBytes(outside / L"keep.txt", "keep");

    DeleteOptions own;
    own.InsideOwnData = true;
    EXPECT_EQ(Unlocker::Delete(backup, DeleteOptions{}).Status, DeleteStatus::Refused);
    EXPECT_EQ(Unlocker::Delete(data, own).Status, DeleteStatus::Refused);
    const auto elsewhere = Unlocker::Delete(outside.Path(), own);
    EXPECT_EQ(elsewhere.Status, DeleteStatus::Refused);
    EXPECT_EQ(elsewhere.Message, L"not inside the program's data folder");
    EXPECT_TRUE(Fixture::Exists(outside / L"keep.txt"));
    EXPECT_EQ(Unlocker::Delete(backup, own).Status, DeleteStatus::Deleted);
    EXPECT_FALSE(Fixture::Exists(backup));
    EXPECT_TRUE(Fixture::Exists(data));
}

TEST(UnlockerDelete, LinkIsNeverFollowed) {
    // Wine opens a host link's target even when asked for the link itself; the engine sees the
    // handle disagree with the listing and leaves the link alone rather than delete the target.
    const std::wstring fixture = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    const auto result = Unlocker::Delete(fixture + L"\\link", Rungs(true, false, false));
    EXPECT_TRUE(Fixture::Exists(fixture + L"\\target\\file.txt"));
    if (result.Status == DeleteStatus::Failed) {
        EXPECT_NE(result.Message.value_or(L"").find(L"could not be opened as a link"), std::wstring::npos);
        EXPECT_TRUE(Fixture::Exists(fixture + L"\\link"));
    } else {
        EXPECT_EQ(result.Status, DeleteStatus::Deleted);  // where links open as links
    }
    EXPECT_EQ(Unlocker::TakeOwnershipTree(fixture + L"\\link"), 0);
    EXPECT_FALSE(Unlocker::TakeOwnership(fixture + L"\\link"));
}

TEST(UnlockerDelete, HeldFilesAreQueuedForTheRestartInOrder) {
    TempFolder temp;
    const std::wstring folder = temp.MakeFolder(L"held");
    const std::vector<std::wstring> files{temp.Write(L"held\\a.txt"), temp.Write(L"held\\b.txt"), temp.Write(L"held\\c.txt")};
    HeldFiles holder(files);

    FaultySystem safe;
    safe.Risk = std::optional<std::wstring>();  // nobody without administrator rights could re-point these
    const auto one = Unlocker::Delete(files.front(), Rungs(true, false, true), safe);
    EXPECT_EQ(one.Status, DeleteStatus::ScheduledReboot);
    EXPECT_EQ(one.QueuedCount, 1);
    EXPECT_EQ(one.Message, L"The process cannot access the file '" + Unlocker::Long(files.front()) +
                               L"' because it is being used by another process.");
    EXPECT_NE(PendingIndex(files.front()), std::wstring::npos);

    const auto tree = Unlocker::Delete(folder, Rungs(true, false, true), safe);
    EXPECT_EQ(tree.Status, DeleteStatus::ScheduledReboot);
    EXPECT_EQ(tree.QueuedCount, 4);
    const size_t folderAt = PendingIndex(folder);
    ASSERT_NE(folderAt, std::wstring::npos);
    for (const auto& file : files) EXPECT_LT(PendingIndex(file), folderAt) << Text::ToUtf8(file);

    // Wine gives every folder to the signed-in user, who could swap it for a link before the
    // restart: nothing is queued then.
    const auto refused = Unlocker::Delete(files[1], Rungs(true, false, true));
    EXPECT_EQ(refused.Status, DeleteStatus::Failed);
    EXPECT_EQ(refused.QueuedCount, 0);
    EXPECT_NE(refused.Message.value_or(L"").find(L"not queued for the restart"), std::wstring::npos);
    EXPECT_TRUE(holder.Running());
}

TEST(UnlockerDelete, LockerReportedByTheRestartManagerIsClosed) {
    // Wine's Restart Manager never reports a locker: the report is injected, the process is real.
    for (const bool sameStart : {true, false}) {
        TempFolder temp;
        const std::wstring file = temp.Write(L"locked.txt");
        HeldFiles holder({file});
        FaultySystem system;
        system.RealEndProcess = true;
        const uint64_t reported = sameStart ? holder.StartTime : holder.StartTime + 1;
        system.LockersOf = [&](const std::vector<std::wstring>& batch) {
            EXPECT_EQ(batch, std::vector<std::wstring>{file});
            return std::vector{FaultySystem::Record(holder.Pid, L"Proc Tree", RmUnknownApp, {}, reported)};
        };
        const auto result = Unlocker::Delete(file, Rungs(true, true, false), system);
        if (sameStart) {
            EXPECT_EQ(result.Status, DeleteStatus::Deleted);
            EXPECT_EQ(result.Message, L"unlocked");
            EXPECT_EQ(result.Closed, std::vector<std::wstring>{L"proctree.exe (PID " + Invariant::Integer(holder.Pid) + L")"});
            EXPECT_FALSE(Fixture::Exists(file));
        } else {
            // The id names another process than the one reported: it is left running.
            EXPECT_EQ(result.Status, DeleteStatus::Failed);
            EXPECT_TRUE(result.Closed.empty());
            EXPECT_TRUE(holder.Running());
        }
    }
}

}  // namespace
}  // namespace Vantorel::Core
