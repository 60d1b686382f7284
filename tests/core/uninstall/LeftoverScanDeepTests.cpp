// The Advanced walk of the software registry: its finds are never preselected, it stops at
// its depth, at its time limit (through an injected clock) and promptly when cancelled.
#include "core/support/Cancel.h"
#include "core/uninstall/ScanTestSupport.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

class LeftoverScanDeep : public RemovedProgramTest {
protected:
    LeftoverScanDeep() : RemovedProgramTest(L"Deep"), container_(Machine(L"SOFTWARE\\" + UniqueWord(L"Container"))) {}

    Fixture::TempKey container_;
};

TEST_F(LeftoverScanDeep, KeysAndValuesAnywhereBelowTheRootsAreListedUnticked) {
    // Depth 3 below HKLM\SOFTWARE: container, "Sub", the program's name.
    const RegLoc named = container_.Create(L"Sub\\" + word_);
    container_.SetString(L"Sub\\" + word_ + L"\\Inner", L"Path", install_ / L"inner.exe");
    const RegLoc settings = container_.Create(L"Settings");
    container_.SetString(L"Settings", L"Exe", L"\"" + App() + L"\" -x");
    container_.SetDword(L"Settings", App(), 1);
    container_.SetString(L"Settings", L"Other", PathUtil::Windows() + L"\\notepad.exe");
    const Fixture::TempKey user(UserKey(L"Software\\" + UniqueWord(L"Vendor") + L"\\Recent"));
    user.SetString({}, L"Last", L"%ProgramFiles%\\" + word_ + L"\\doc.txt", REG_EXPAND_SZ);

    const auto found = Scan(ScanMode::Advanced, {Program()});
    ASSERT_TRUE(FindKey(found, named)) << Listed(found);
    EXPECT_EQ(FindKey(found, named)->Reason, LeftoverReason::KeyNamed);
    EXPECT_FALSE(FindKey(found, named)->Selected);
    EXPECT_TRUE(NothingUnder(found, named.Child(L"Inner")));
    ASSERT_TRUE(FindValue(found, settings, L"Exe"));
    EXPECT_EQ(FindValue(found, settings, L"Exe")->Reason, LeftoverReason::ValueIntoFolder);
    EXPECT_FALSE(FindValue(found, settings, L"Exe")->Selected);
    ASSERT_TRUE(FindValue(found, settings, App()));
    EXPECT_EQ(FindValue(found, settings, App())->Reason, LeftoverReason::ValueNamedFile);
    EXPECT_FALSE(FindValue(found, settings, L"Other"));
    EXPECT_TRUE(FindValue(found, user.Loc(), L"Last"));

    // Moderate mode does not walk.
    EXPECT_FALSE(FindKey(Scan(ScanMode::Moderate, {Program()}), named));
}

TEST_F(LeftoverScanDeep, TheWalkEndsNineLevelsBelowARoot) {
    // The container is level 1; the program's name at level 9 is found, at level 10 it is not.
    std::wstring path;
    for (int level = 2; level <= 8; ++level) path += L"L" + std::to_wstring(level) + L"\\";
    const RegLoc nine = container_.Create(path + word_);
    const RegLoc ten = container_.Create(path + L"L9\\" + word_);
    const auto found = Scan(ScanMode::Advanced, {Program()});
    EXPECT_TRUE(FindKey(found, nine)) << Listed(found);
    EXPECT_FALSE(FindKey(found, ten));
}

TEST_F(LeftoverScanDeep, RegistryLinksAreNeverFollowed) {
    // One link leads out of the software roots to the program's traces, one back to the
    // container itself: what the walk lists lies where it is, never under a link's name.
    const Fixture::TempKey outside(UserKey(UniqueWord(L"Outside")));
    outside.Create(word_);
    outside.SetString({}, L"Exe", App());
    const RegLoc settings = container_.Create(L"Settings");
    container_.SetString(L"Settings", L"Exe", App());
    const RegLoc away = container_.Loc().Child(L"Away");
    const RegLoc loop = container_.Loc().Child(L"Loop");
    const Fixture::RegistryLink awayLink(away, outside.Loc());
    const Fixture::RegistryLink loopLink(loop, container_.Loc());

    const auto found = Scan(ScanMode::Advanced, {Program()});
    EXPECT_TRUE(FindValue(found, settings, L"Exe")) << Listed(found);
    EXPECT_TRUE(NothingUnder(found, away)) << Listed(found);
    EXPECT_TRUE(NothingUnder(found, loop)) << Listed(found);
}

TEST_F(LeftoverScanDeep, EachProgramGetsItsOwnTimeLimit) {
    const std::wstring second = UniqueWord(L"Late");
    const RegLoc firstKey = container_.Create(L"Sub\\" + word_);
    const RegLoc secondKey = container_.Create(L"Sub\\" + second);
    // The clock reads the start once, then always 91 seconds later: the first program's walk
    // is over at once, the second one's limit starts from that later time.
    const auto start = std::chrono::steady_clock::now();
    int reads = 0;
    LeftoverScanner scanner(ScanMode::Advanced);
    scanner.SetClock([&] { return start + (reads++ == 0 ? std::chrono::seconds(0) : std::chrono::seconds(91)); });
    const auto found = scanner.Scan({Program(), Target(second)});
    EXPECT_FALSE(FindKey(found, firstKey)) << Listed(found);
    EXPECT_TRUE(FindKey(found, secondKey));
}

// Enough keys that the walk reports its count twice.
class LeftoverScanDeepLarge : public LeftoverScanDeep {
protected:
    LeftoverScanDeepLarge() {
        for (int i = 0; i < 90; ++i)
            for (int j = 0; j < 100; ++j) container_.Create(L"k" + std::to_wstring(i) + L"\\k" + std::to_wstring(j));
    }
};

TEST_F(LeftoverScanDeepLarge, ProgressEveryFourThousandKeysWithGroupedCount) {
    std::vector<std::wstring> progress;
    LeftoverScanner scanner(ScanMode::Advanced, [&](const std::wstring& text) { progress.push_back(text); });
    (void)scanner.Scan({Program()});
    const std::wstring prefix = word_ + L" \u2022 deep registry scan \u2022 ";
    EXPECT_NE(std::find(progress.begin(), progress.end(), prefix + L"4,000"), progress.end());
    EXPECT_NE(std::find(progress.begin(), progress.end(), prefix + L"8,000"), progress.end());
}

TEST_F(LeftoverScanDeepLarge, StopRequestedDuringTheWalkEndsItAtOnce) {
    std::stop_source stop;
    std::vector<std::wstring> progress;
    LeftoverScanner scanner(ScanMode::Advanced,
                            [&](const std::wstring& text) {
                                progress.push_back(text);
                                if (text.ends_with(L" 4,000")) stop.request_stop();
                            },
                            stop.get_token());
    EXPECT_THROW((void)scanner.Scan({Program(), Target(UniqueWord(L"Next"))}), Cancelled);
    ASSERT_FALSE(progress.empty());
    EXPECT_TRUE(progress.back().ends_with(L" 4,000"));
}

}  // namespace
}  // namespace Vantorel::Core
