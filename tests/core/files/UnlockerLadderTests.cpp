// Which rung of the force-delete ladder runs after which failure, over failures put in front of
// a real tree; and that neither a link swapped in during the walk nor a hard link leads the
// engine outside the tree.
#include "core/files/Unlocker.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "UnlockerFaults.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Testing::FaultySystem;
using Testing::Rungs;
using Until = FaultySystem::Until;

bool Contains(const std::vector<std::wstring>& list, std::wstring_view item) {
    return std::find(list.begin(), list.end(), item) != list.end();
}

struct LadderCase {
    const char* Name;
    bool WholeTree;  // root (holding d\f.txt and d\g.txt) or f.txt alone
    std::map<std::wstring, FaultySystem::Fault> Faults;
    DeleteOptions Options;
    std::vector<RM_PROCESS_INFO> Lockers;  // what the Restart Manager reports
    DeleteStatus Status;
    std::wstring Message;  // "{f}" and "{d}" stand for the extended paths of f.txt and d
    bool OwnershipRuns;
    bool LockersRun;
    std::vector<std::wstring> Closed;
    int32_t FailedCount = 0;
    int32_t QueuedCount = 0;
    int ShellRestarts = 0;
};

TEST(UnlockerLadder, RungsFollowTheFailureClasses) {
    const DWORD denied = ERROR_ACCESS_DENIED, busy = ERROR_SHARING_VIOLATION;
    // Ids no process of the prefix has.
    const auto app = FaultySystem::Record(40000, L"app.exe");
    const auto service = FaultySystem::Record(40004, L"svc.exe", RmService, L"VtSvc");
    const auto shell = FaultySystem::Record(40008, L"explorer.exe", RmExplorer);
    const auto critical = FaultySystem::Record(40012, L"guard.exe", RmCritical);
    const std::wstring deniedText = L"Access to the path '{f}' is denied.";
    const std::wstring busyText = L"The process cannot access the file '{f}' because it is being used by another process.";
    const std::wstring folderDenied = L"Access to the path '{d}' is denied.";
    const LadderCase cases[] = {
        {"denied file, ownership taken", false, {{L"f.txt", {0, denied, Until::Owned}}}, Rungs(true, false, false), {},
         DeleteStatus::Deleted, L"ownership taken", true, false, {}},
        {"denied file, ownership off, no locker lookup", false, {{L"f.txt", {0, denied, Until::Owned}}},
         Rungs(false, true, false), {app}, DeleteStatus::Failed, deniedText, false, false, {}, 1},
        {"denied listing, ownership taken", true, {{L"d", {denied, 0, Until::Owned}}}, Rungs(true, false, false), {},
         DeleteStatus::Deleted, L"ownership taken", true, false, {}},
        {"busy file, locker closed", false, {{L"f.txt", {0, busy, Until::LockersEnded}}}, Rungs(true, true, false), {app},
         DeleteStatus::Deleted, L"unlocked", false, true, {L"app.exe (PID 40000)"}},
        {"busy file, service stopped and closed", false, {{L"f.txt", {0, busy, Until::LockersEnded}}},
         Rungs(true, true, false), {service}, DeleteStatus::Deleted, L"unlocked", false, true,
         {L"svc.exe (PID 40004, service VtSvc)"}},
        {"busy file, critical locker kept", false, {{L"f.txt", {0, busy, Until::LockersEnded}}}, Rungs(true, true, false),
         {critical}, DeleteStatus::Failed, busyText, false, true, {}, 1},
        {"busy file, shell restarted after a failed retry", false, {{L"f.txt", {0, busy, Until::Never}}},
         Rungs(true, true, false), {shell}, DeleteStatus::Failed, busyText, false, true, {L"explorer.exe (PID 40008)"}, 1, 0, 1},
        {"busy file, lockers off, queued", false, {{L"f.txt", {0, busy, Until::Never}}}, Rungs(true, false, true), {app},
         DeleteStatus::ScheduledReboot, busyText, false, false, {}, 0, 1},
        // A refused folder removal is an I/O failure, whatever its error code.
        {"denied folder removal, ownership not tried", true, {{L"d", {0, denied, Until::Owned}}}, Rungs(true, false, false),
         {}, DeleteStatus::Failed, folderDenied, false, false, {}, 2},
        {"denied folder removal, lockers tried", true, {{L"d", {0, denied, Until::Never}}}, Rungs(true, true, false), {},
         DeleteStatus::Failed, folderDenied, false, true, {}, 2},
        {"all rungs off", true, {{L"f.txt", {0, busy}}}, Rungs(false, false, false), {app}, DeleteStatus::Failed, busyText,
         false, false, {}, 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder temp;
        const std::wstring root = temp.MakeFolder(L"root");
        const std::wstring f = temp.Write(L"root\\d\\f.txt");
        temp.Write(L"root\\d\\g.txt");
        const std::wstring target = c.WholeTree ? root : f;
        FaultySystem system;
        system.Faults = c.Faults;
        system.Risk = std::optional<std::wstring>();
        system.LockersOf = [&](const std::vector<std::wstring>&) { return c.Lockers; };
        const auto result = Unlocker::Delete(target, c.Options, system);

        std::wstring message = c.Message;
        for (const auto& [mark, path] : {std::pair{L"{f}", Unlocker::Long(f)}, std::pair{L"{d}", Unlocker::Long(temp / L"root\\d")}})
            if (const size_t at = message.find(mark); at != std::wstring::npos) message.replace(at, 3, path);
        EXPECT_EQ(result.Status, c.Status);
        EXPECT_EQ(result.Message.value_or(L""), message);
        EXPECT_EQ(!system.SecuredNames.empty(), c.OwnershipRuns);
        EXPECT_EQ(!system.EndedUnder.empty(), c.LockersRun);
        EXPECT_EQ(result.Closed, c.Closed);
        EXPECT_EQ(result.FailedCount, c.Status == DeleteStatus::Failed ? c.FailedCount : 0);
        EXPECT_EQ(result.QueuedCount, c.QueuedCount);
        EXPECT_EQ(system.ShellRestarts, c.ShellRestarts);
        EXPECT_EQ(Contains(system.StoppedServices, L"VtSvc"), c.Lockers.size() == 1 && c.Lockers[0].Process.dwProcessId == 40004);
        EXPECT_EQ(Fixture::Exists(target), c.Status != DeleteStatus::Deleted);
    }
}

TEST(UnlockerLadder, VanishedTargetIsDeleted) {
    TempFolder temp;
    const std::wstring file = temp.Write(L"v.txt");
    FaultySystem system;
    system.Faults[L"v.txt"] = {0, ERROR_SHARING_VIOLATION};
    system.OnFailedRemove = [](const std::wstring& path) { ::DeleteFileW(path.c_str()); };  // another program got there first
    const auto result = Unlocker::Delete(file, Rungs(false, false, false), system);
    EXPECT_EQ(result.Status, DeleteStatus::Deleted);
    EXPECT_EQ(result.FailedCount, 0);
}

TEST(UnlockerLadder, RestartQueueRefusesWhatOthersCouldRepoint) {
    TempFolder temp;
    const std::wstring file = temp.Write(L"f.txt");
    FaultySystem system;
    system.Faults[L"f.txt"] = {0, ERROR_SHARING_VIOLATION};
    system.Risk = L"a user without administrator rights could replace C:\\x before the restart";
    const auto result = Unlocker::Delete(file, Rungs(true, false, true), system);
    EXPECT_EQ(result.Status, DeleteStatus::Failed);
    EXPECT_EQ(result.QueuedCount, 0);
    EXPECT_EQ(result.FailedCount, 1);
    EXPECT_EQ(result.Message, L"0 entries queued for restart; 1 entries or folders could not be queued or inspected. " + file +
                                  L": not queued for the restart: " + *system.Risk.value());
}

TEST(UnlockerLadder, LinkSwappedInDuringTheWalkIsRemovedAsALink) {
    // After "swap" was listed as a folder, someone puts a junction to a folder of theirs in its
    // place: its handle then shows a reparse point. Only the link goes; nothing below it is opened.
    TempFolder temp;
    const std::wstring root = temp.MakeFolder(L"root");
    temp.Write(L"root\\other.txt");
    const std::wstring precious = temp.Write(L"root\\swap\\precious.txt");
    FaultySystem system;
    system.Faults[L"swap"].ShowsLink = true;
    const auto result = Unlocker::Delete(root, Rungs(false, false, false), system);
    EXPECT_TRUE(Fixture::Exists(precious));
    EXPECT_FALSE(Fixture::Exists(temp / L"root\\other.txt"));
    EXPECT_EQ(system.RemovedLinks, std::vector<std::wstring>{Unlocker::Long(temp / L"root\\swap")});
    for (const auto& opened : system.OpenedPaths)
        EXPECT_FALSE(Text::IContains(opened, L"\\swap\\")) << Text::ToUtf8(opened);
    EXPECT_FALSE(Contains(system.SecuredNames, L"swap"));
    EXPECT_FALSE(Contains(system.SecuredNames, L"precious.txt"));
    EXPECT_EQ(result.Status, DeleteStatus::Failed);  // the stand-in link stays, so does root
}

TEST(UnlockerLadder, AFolderAboveSwappedForALinkBetweenRungsIsNeverFollowed) {
    // The first attempt fails on busy.txt; in the time the ladder then takes (for the ownership
    // reset, for a locker whose owner decides when it exits, before the restart queue) someone
    // puts a junction where the folder "above" was: from then on its handles report a reparse
    // point (Wine cannot make a junction). The real folder stands for the junction's target.
    const auto app = FaultySystem::Record(40000, L"app.exe");
    const struct {
        const char* Name;
        FaultySystem::Fault Busy;
        DeleteOptions Options;
        bool SwapWhileALockerEnds;  // else as soon as the first attempt failed
        bool LockersLookedUp;
    } cases[] = {
        {"while ownership is taken", {0, ERROR_ACCESS_DENIED, Until::Owned}, Rungs(true, false, false), false, false},
        {"before the locker lookup", {0, ERROR_SHARING_VIOLATION, Until::LockersEnded}, Rungs(true, true, false), false, false},
        {"while a locker is waited for", {0, ERROR_SHARING_VIOLATION, Until::LockersEnded}, Rungs(true, true, false), true, true},
        {"before the restart queue", {0, ERROR_SHARING_VIOLATION, Until::Never}, Rungs(true, false, true), false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        TempFolder temp;
        const std::wstring target = temp.MakeFolder(L"above\\target");
        const std::wstring busy = temp.Write(L"above\\target\\busy.txt", "must stay");
        FaultySystem system;
        system.Faults[L"busy.txt"] = c.Busy;
        system.Risk = std::optional<std::wstring>();
        system.LockersOf = [&](const std::vector<std::wstring>&) { return std::vector{app}; };
        std::optional<size_t> swappedAt;  // opens made before the swap
        auto swap = [&] {
            if (swappedAt) return;
            system.Faults[L"above"].ShowsLink = true;
            swappedAt = system.OpenedPaths.size();
        };
        if (c.SwapWhileALockerEnds) system.OnEndProcess = [&](const LockerInfo&) { swap(); };
        else system.OnFailedRemove = [&](const std::wstring&) { swap(); };
        const auto result = Unlocker::Delete(target, c.Options, system);

        ASSERT_TRUE(swappedAt) << "the swap never happened";
        EXPECT_EQ(result.Status, DeleteStatus::Refused);
        EXPECT_EQ(result.Message, L"path passes through a junction or symbolic link: " + (temp / L"above"));
        EXPECT_EQ(result.QueuedCount, 0);
        EXPECT_EQ(Fixture::ReadBytes(busy), "must stay");
        // After the swap the walk from the drive root reached "above" again and went no further.
        bool reachedAbove = false;
        for (size_t i = *swappedAt; i < system.OpenedPaths.size(); ++i) {
            const std::wstring& opened = system.OpenedPaths[i];
            EXPECT_FALSE(Text::IContains(opened, L"\\above\\")) << Text::ToUtf8(opened);
            reachedAbove = reachedAbove || Text::IEndsWith(opened, L"\\above");
        }
        EXPECT_TRUE(reachedAbove);
        EXPECT_FALSE(Contains(system.SecuredNames, L"busy.txt"));
        EXPECT_EQ(!system.Batches.empty(), c.LockersLookedUp);
    }
}

TEST(UnlockerLadder, OwnershipResetSkipsLinksAndHardLinkedFiles) {
    TempFolder temp;
    const std::wstring root = temp.MakeFolder(L"root");
    temp.Write(L"root\\plain.txt");
    temp.Write(L"root\\linked.txt");
    temp.Write(L"root\\swap\\below.txt");
    FaultySystem system;
    system.Faults[L"linked.txt"].Links = 2;  // its other name may be C:\Windows\...
    system.Faults[L"swap"].ShowsLink = true;
    EXPECT_EQ(Unlocker::TakeOwnershipTree(root, system), 2);  // root and plain.txt
    EXPECT_TRUE(Contains(system.SecuredNames, L"plain.txt"));
    for (const wchar_t* untouched : {L"linked.txt", L"swap", L"below.txt"})
        EXPECT_FALSE(Contains(system.SecuredNames, untouched)) << Text::ToUtf8(untouched);
    EXPECT_FALSE(Unlocker::TakeOwnership(temp / L"root\\linked.txt", system));
    EXPECT_TRUE(Unlocker::TakeOwnership(temp / L"root\\plain.txt", system));
}

}  // namespace
}  // namespace Vantorel::Core
