// The locker lookup: the walk below the inputs, the Restart Manager batches and the merge of
// what they report, over an injected Restart Manager (Wine's never reports a locker).
#include "core/support/Cancel.h"
#include "core/support/Invariant.h"
#include "core/files/Unlocker.h"
#include "support/Fixtures.h"
#include "UnlockerFaults.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::TempFolder;
using Testing::FaultySystem;

TEST(UnlockerLockers, BatchesOfFilesAndOneEntryPerProcess) {
    TempFolder temp;
    std::vector<std::wstring> files;
    for (int i = 0; i < 600; ++i) files.push_back(temp.Write(L"many\\f" + Invariant::Integer(i) + L".txt"));
    FaultySystem system;
    // Process 40000 holds files in the first and the last batch; the last marks it critical.
    system.LockersOf = [&](const std::vector<std::wstring>&) {
        const size_t batch = system.Batches.size();
        if (batch == 1) return std::vector{FaultySystem::Record(40000, L"keeper.exe")};
        if (batch == 2) return std::vector{FaultySystem::Record(40004, L"other.exe", RmService, L"VtSvc")};
        return std::vector{FaultySystem::Record(40000, L"keeper.exe", RmCritical)};
    };
    std::vector<std::wstring> errors;
    // The folder and a file inside it: the file is registered once.
    const auto lockers = Unlocker::FindLockers({temp / L"many", files[7], L"not a path"}, &errors, {}, system);
    ASSERT_EQ(system.Batches.size(), 3u);
    EXPECT_EQ(system.Batches[0].size(), 250u);
    EXPECT_EQ(system.Batches[1].size(), 250u);
    EXPECT_EQ(system.Batches[2].size(), 100u);
    ASSERT_EQ(lockers.size(), 2u);
    EXPECT_EQ(lockers[0].Pid, 40000);
    EXPECT_TRUE(lockers[0].Critical);
    EXPECT_EQ(lockers[0].ImagePath, std::nullopt);
    EXPECT_EQ(lockers[1].ToString(), L"other.exe (PID 40004, service VtSvc)");
    EXPECT_FALSE(lockers[1].Critical);
    EXPECT_EQ(errors, std::vector<std::wstring>{L"Cannot inspect an invalid path."});
}

TEST(UnlockerLockers, CriticalMarks) {
    TempFolder temp;
    const std::wstring file = temp.Write(L"f.txt");
    FaultySystem system;
    system.LockersOf = [](const std::vector<std::wstring>&) {
        return std::vector{FaultySystem::Record(4, L"System"), FaultySystem::Record(::GetCurrentProcessId(), L"self"),
                           FaultySystem::Record(40000, L"svchost.exe"), FaultySystem::Record(40004, L"host.exe", RmService, L"RpcSs"),
                           FaultySystem::Record(40008, L"plain.exe")};
    };
    const auto lockers = Unlocker::FindLockers({file}, nullptr, {}, system);
    ASSERT_EQ(lockers.size(), 5u);
    for (size_t i = 0; i < 4; ++i) EXPECT_TRUE(lockers[i].Critical) << i;
    EXPECT_FALSE(lockers[4].Critical);
}

TEST(UnlockerLockers, LinksAreNotWalked) {
    const std::wstring fixture = Fixture::TestBinFolder().substr(0, 3) + L"fixtures\\reparse";
    FaultySystem system;
    std::vector<std::wstring> errors;
    (void)Unlocker::FindLockers({fixture, fixture + L"\\link\\file.txt"}, &errors, {}, system);
    ASSERT_EQ(system.Batches.size(), 1u);
    EXPECT_EQ(system.Batches[0], std::vector<std::wstring>{fixture + L"\\target\\file.txt"});
    EXPECT_EQ(errors, std::vector<std::wstring>{L"path passes through a junction or symbolic link: " + fixture + L"\\link"});
}

TEST(UnlockerLockers, ErrorListIsCappedAndCancellationAddsNothing) {
    std::vector<std::wstring> errors;
    for (int i = 0; i < 70; ++i) Unlocker::LockerError(&errors, L"error " + Invariant::Integer(i));
    ASSERT_EQ(errors.size(), 65u);
    EXPECT_EQ(errors[63], L"error 63");
    EXPECT_EQ(errors[64], L"Further process lookup errors were omitted.");
    Unlocker::LockerError(nullptr, L"nowhere");

    TempFolder temp;
    std::stop_source stop;
    stop.request_stop();
    std::vector<std::wstring> none;
    FaultySystem system;
    EXPECT_THROW((void)Unlocker::FindLockers({temp.Write(L"f.txt")}, &none, stop.get_token(), system), Cancelled);
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(system.Batches.empty());
}

}  // namespace
}  // namespace Vantorel::Core
