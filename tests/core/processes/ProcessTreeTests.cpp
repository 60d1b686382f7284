#include "core/processes/ProcessTree.h"

#include <gtest/gtest.h>

#include <map>

namespace Vantorel::Core {
namespace {

constexpr uint32_t kSelf = 999;

ProcInfo P(uint32_t pid, uint32_t parent, std::wstring name) { return ProcInfo{std::move(name), std::nullopt, pid, parent}; }

// Creation times by id; an id missing from the map cannot be read (a protected process).
struct Clock {
    std::map<uint32_t, uint64_t> Times;
    std::vector<uint32_t> Asked;
    ProcessTree::CreationTime Lookup() {
        return [this](uint32_t pid) -> std::optional<uint64_t> {
            Asked.push_back(pid);
            auto it = Times.find(pid);
            return it == Times.end() ? std::nullopt : std::optional<uint64_t>(it->second);
        };
    }
};

std::vector<uint32_t> Ids(const std::vector<ProcInfo>& list) {
    std::vector<uint32_t> ids;
    for (const auto& p : list) ids.push_back(p.Pid);
    return ids;
}

TEST(ProcessTree, FollowsChildrenAndOrphansOfEndedMembers) {
    Clock clock{{{100, 10}, {101, 11}, {102, 12}, {103, 13}}};
    ProcessTree tree(100, kSelf);
    // The setup starts a copy of itself and ends; the copy starts a helper.
    EXPECT_EQ(Ids(tree.Update({P(4, 0, L"System"), P(100, 1, L"setup.exe"), P(101, 100, L"setup.tmp")}, clock.Lookup())),
              (std::vector<uint32_t>{100, 101}));
    EXPECT_EQ(Ids(tree.Update({P(101, 100, L"setup.tmp"), P(102, 101, L"helper.exe")}, clock.Lookup())),
              (std::vector<uint32_t>{101, 102}));
    // 101 ended before anyone saw its last child: the orphan still names it as parent.
    EXPECT_EQ(Ids(tree.Update({P(102, 101, L"helper.exe"), P(103, 101, L"late.exe")}, clock.Lookup())),
              (std::vector<uint32_t>{102, 103}));
    EXPECT_TRUE(tree.Update({P(4, 0, L"System")}, clock.Lookup()).empty());
}

TEST(ProcessTree, ProcessOlderThanItsParentIsAnOrphanOfAnEarlierHolderOfTheId) {
    // 500 started long ago from a process whose id Windows later gave to the uninstaller.
    Clock clock{{{100, 50}, {500, 20}, {501, 60}}};
    ProcessTree tree(100, kSelf);
    const auto alive =
        tree.Update({P(500, 100, L"unrelated.exe"), P(100, 1, L"uninst.exe"), P(501, 100, L"child.exe")}, clock.Lookup());
    EXPECT_EQ(Ids(alive), (std::vector<uint32_t>{100, 501}));
    // Still not taken in on later polls, nor anything it starts.
    clock.Times[502] = 70;
    EXPECT_EQ(Ids(tree.Update({P(500, 100, L"unrelated.exe"), P(502, 500, L"x.exe")}, clock.Lookup())),
              (std::vector<uint32_t>{}));
}

TEST(ProcessTree, MemberWhoseIdentityIsNotPinnedIsForgottenOnceGone) {
    // 200 cannot be opened, so nothing keeps Windows from giving its id to a new process.
    Clock clock{{{100, 10}}};
    ProcessTree tree(100, kSelf);
    EXPECT_EQ(Ids(tree.Update({P(100, 1, L"a.exe"), P(200, 100, L"protected.exe")}, clock.Lookup())),
              (std::vector<uint32_t>{100, 200}));
    EXPECT_EQ(Ids(tree.Update({P(100, 1, L"a.exe")}, clock.Lookup())), (std::vector<uint32_t>{100}));
    // The id comes back as an unrelated process with a child of its own.
    clock.Times[200] = 5;
    clock.Times[201] = 6;
    EXPECT_EQ(Ids(tree.Update({P(100, 1, L"a.exe"), P(200, 4, L"other.exe"), P(201, 200, L"its-child.exe")},
                              clock.Lookup())),
              (std::vector<uint32_t>{100}));
}

TEST(ProcessTree, ProcessesTheJobVouchesForJoinThoughTheirParentWasNeverSeen) {
    // The launcher 101 started 102 and ended between two snapshots: 102 names a parent the
    // tree never knew. The root's job lists it, and what 102 starts joins through it.
    Clock clock{{{100, 10}, {102, 12}, {103, 13}, {300, 30}}};
    ProcessTree tree(100, kSelf);
    EXPECT_EQ(Ids(tree.Update({P(100, 1, L"setup.exe")}, clock.Lookup(), {100})), (std::vector<uint32_t>{100}));
    EXPECT_EQ(Ids(tree.Update({P(102, 101, L"uninstall.exe"), P(103, 102, L"helper.exe"), P(300, 101, L"other.exe")},
                              clock.Lookup(), {100, 102, 103})),
              (std::vector<uint32_t>{102, 103}));
    // Once the job has let it go (it ended), it stays a member only while it runs.
    EXPECT_EQ(Ids(tree.Update({P(103, 102, L"helper.exe")}, clock.Lookup(), {103})), (std::vector<uint32_t>{103}));
    EXPECT_TRUE(tree.Update({P(300, 101, L"other.exe")}, clock.Lookup(), {}).empty());
    // The job never brings the program itself in.
    ProcessTree withSelf(100, kSelf);
    EXPECT_TRUE(withSelf.Update({P(kSelf, 7, L"Vantorel.exe")}, clock.Lookup(), {kSelf}).empty());
}

TEST(ProcessTree, RootThatIsAlreadyGoneEndsTheWaitAtOnce) {
    Clock clock;
    ProcessTree tree(100, kSelf);
    EXPECT_TRUE(tree.Update({P(300, 100, L"stale-orphan.exe"), P(4, 0, L"System")}, clock.Lookup()).empty());
}

TEST(ProcessTree, NeverTakesInTheProgramItself) {
    Clock clock{{{100, 10}, {kSelf, 20}}};
    ProcessTree tree(100, kSelf);
    EXPECT_EQ(Ids(tree.Update({P(100, 1, L"a.exe"), P(kSelf, 100, L"Vantorel.exe")}, clock.Lookup())),
              (std::vector<uint32_t>{100}));
    ProcessTree own(kSelf, kSelf);
    EXPECT_TRUE(own.Update({P(kSelf, 1, L"Vantorel.exe")}, clock.Lookup()).empty());
}

TEST(ProcessTree, ConsoleHostsDoNotKeepTheWaitAlive) {
    const std::vector<ProcInfo> alive{P(100, 1, L"unins000.exe"), P(101, 100, L"CONHOST.EXE"), P(102, 100, L"setup.tmp")};
    EXPECT_EQ(ProcessTree::WaitingNames(alive), (std::vector<std::wstring>{L"unins000.exe", L"setup.tmp"}));
    EXPECT_TRUE(ProcessTree::WaitingNames({P(101, 100, L"conhost.exe")}).empty());
    EXPECT_EQ(ProcessTree::ProgressText({L"unins000.exe", L"setup.tmp"}, 12), L"unins000.exe, setup.tmp  \u2022  12s");
}

}  // namespace
}  // namespace Vantorel::Core
