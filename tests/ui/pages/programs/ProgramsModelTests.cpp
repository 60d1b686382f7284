// The Installed programs page's rules without a window: search (a product code in either
// form), the nine filters against a fixed clock, the stable sorts, ticks across reloads,
// the header box, the keys, the targets of an action, the summary and the details panel.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/L.h"
#include "ui/pages/programs/ProgramDetails.h"
#include "ui/pages/programs/ProgramsModel.h"

namespace Vantorel::Ui {
namespace {

using Core::ProgramScope;
using Core::Invariant::DateTime;

constexpr DateTime Now{2026, 3, 15, 12, 0, 0, 0};

ProgramFacts Program(std::wstring name, std::wstring publisher = L"Acme", int64_t size = 0) {
    ProgramFacts p;
    p.displayName = std::move(name);
    p.keyName = p.displayName;
    p.publisher = std::move(publisher);
    p.sizeBytes = size;
    p.registry = L"HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\" + p.keyName;
    return p;
}

class ProgramsModelTest : public ::testing::Test {
protected:
    void SetUp() override { L::Vi = false; }
    ProgramsModel model{[] { return Now; }};
    std::vector<bool> missing;  // the workers' answers, given by Answer

    void Load(std::vector<ProgramFacts> programs) {
        missing.assign(programs.size(), false);
        model.SetPrograms(std::move(programs));
        Answer();
        model.Apply();
    }
    void Answer() {
        for (size_t i = 0; i < missing.size(); ++i) EXPECT_TRUE(model.SetUninstallerMissing(model.Generation(), i, missing[i]));
    }
    std::vector<std::wstring> VisibleNames() const {
        std::vector<std::wstring> names;
        for (size_t i : model.Visible()) names.push_back(model.Program(i).displayName);
        return names;
    }
    size_t IndexOf(std::wstring_view name) const {
        for (size_t i = 0; i < model.Count(); ++i)
            if (model.Program(i).displayName == name) return i;
        throw std::out_of_range("no such program");
    }
};

TEST_F(ProgramsModelTest, SearchFindsNamePublisherFolderKeyAndAProductCodeInBracedAndPackedForm) {
    ProgramFacts msi = Program(L"Installer App", L"Widgets Inc");
    msi.isMsi = true;
    msi.productCode = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    msi.packedCode = L"87654321DCBA10FE54327698BADCFE10";
    msi.keyName = msi.productCode;
    ProgramFacts folder = Program(L"Folder App", L"");
    folder.installLocation = L"C:\\Tools\\Hammer";
    ProgramFacts key = Program(L"Key App");
    key.keyName = L"KeyApp_is1";
    // A packed code on an entry that is no Windows Installer product is not searched.
    ProgramFacts notMsi = Program(L"Plain App");
    notMsi.packedCode = L"87654321DCBA10FE54327698BADCFE10";
    Load({msi, folder, key, notMsi});
    const struct {
        const wchar_t* query;
        std::vector<std::wstring> expected;
    } cases[] = {
        {L"", {L"Installer App", L"Folder App", L"Key App", L"Plain App"}},
        {L"   ", {L"Installer App", L"Folder App", L"Key App", L"Plain App"}},
        {L"widgets", {L"Installer App"}},
        {L"  HAMMER ", {L"Folder App"}},
        {L"app_IS1", {L"Key App"}},
        {L"{12345678-abcd-ef01-2345-6789abcdef01}", {L"Installer App"}},
        {L"87654321dcba10fe5432769badcfe10", {}},  // a digit left out: not the packed form
        {L"87654321DCBA10FE5432769", {L"Installer App"}},
        {L"87654321dcba10fe54327698badcfe10", {L"Installer App"}},
        {L"nothing like it", {}},
    };
    for (const auto& c : cases) {
        model.query = c.query;
        model.Apply();
        EXPECT_EQ(VisibleNames(), c.expected) << "query '" << testing::PrintToString(std::wstring(c.query)) << "'";
    }
}

TEST_F(ProgramsModelTest, EachFilterKeepsItsProgramsAgainstTheInjectedClock) {
    auto at = [](int y, int m, int d) { return DateTime{y, m, d, 0, 0, 0, 0}; };
    ProgramFacts x86 = Program(L"A x86");
    x86.scope = ProgramScope::Machine32;
    ProgramFacts user = Program(L"B user");
    user.scope = ProgramScope::User;
    ProgramFacts bundled = Program(L"C bundled");
    bundled.bundled = true;
    ProgramFacts recent = Program(L"D recent");
    recent.installDate = at(2026, 2, 14);  // 29.5 days before the clock
    ProgramFacts old = Program(L"E old");
    old.installDate = at(2026, 2, 13);  // 30.5 days before: outside
    ProgramFacts broken = Program(L"F broken");
    ProgramFacts msi = Program(L"G msi");
    msi.isMsi = true;
    ProgramFacts orphan = Program(L"H orphan");
    orphan.isMsi = orphan.isOrphanMsi = true;
    ProgramFacts noPackage = Program(L"I no package");
    noPackage.isMsi = noPackage.msiPackageMissing = true;
    Load({x86, user, bundled, recent, old, broken, msi, orphan, noPackage});
    missing[IndexOf(L"F broken")] = true;
    Answer();
    const struct {
        ProgramFilter filter;
        std::vector<std::wstring> expected;
    } cases[] = {
        {ProgramFilter::All,
         {L"A x86", L"B user", L"C bundled", L"D recent", L"E old", L"F broken", L"G msi", L"H orphan",
          L"I no package"}},
        {ProgramFilter::X64,
         {L"B user", L"C bundled", L"D recent", L"E old", L"F broken", L"G msi", L"H orphan", L"I no package"}},
        {ProgramFilter::X86, {L"A x86"}},
        {ProgramFilter::CurrentUser, {L"B user"}},
        {ProgramFilter::Bundled, {L"C bundled"}},
        {ProgramFilter::RecentlyInstalled, {L"D recent"}},
        {ProgramFilter::Broken, {L"F broken"}},
        {ProgramFilter::Msi, {L"G msi", L"H orphan", L"I no package"}},
        {ProgramFilter::OrphanMsi, {L"H orphan", L"I no package"}},
    };
    for (const auto& c : cases) {
        model.filter = c.filter;
        model.Apply();
        EXPECT_EQ(VisibleNames(), c.expected) << "filter " << static_cast<int>(c.filter);
    }
}

// The model never probes a file system: the Broken filter shows the programs a worker found
// broken so far, and the summary says while answers are still coming.
TEST_F(ProgramsModelTest, TheBrokenFilterShowsWhatTheWorkersFoundAndTheSummarySaysWhileTheyLook) {
    model.SetPrograms({Program(L"A"), Program(L"B"), Program(L"C")});
    const uint64_t first = model.Generation();
    model.filter = ProgramFilter::Broken;
    model.Apply();
    EXPECT_TRUE(VisibleNames().empty());
    EXPECT_TRUE(model.UninstallersPending());
    EXPECT_EQ(model.Summary(), L"0 programs shown of 3  \u2022  Checking uninstallers...");
    EXPECT_TRUE(model.SetUninstallerMissing(first, 0, false));
    EXPECT_TRUE(model.SetUninstallerMissing(first, 1, true));
    model.Apply();
    EXPECT_EQ(VisibleNames(), std::vector<std::wstring>{L"B"});
    EXPECT_NE(model.Summary().find(L"Checking uninstallers..."), std::wstring::npos);
    EXPECT_TRUE(model.SetUninstallerMissing(first, 2, false));
    model.Apply();
    EXPECT_FALSE(model.UninstallersPending());
    EXPECT_EQ(model.Summary(), L"1 programs shown of 3");
    model.filter = ProgramFilter::All;
    model.SetPrograms({Program(L"A")});
    model.Apply();
    EXPECT_EQ(model.Summary(), L"1 programs shown of 1") << "only the Broken filter waits for the answers";
}

TEST_F(ProgramsModelTest, AWorkersAnswersAreKeptAndAReplacedListsAreDropped) {
    model.SetPrograms({Program(L"A"), Program(L"B")});
    const uint64_t first = model.Generation();
    EXPECT_EQ(model.KnownUninstallerMissing(0), std::nullopt) << "unknown until a worker answers";
    EXPECT_TRUE(model.SetUninstallerMissing(first, 0, false));
    EXPECT_EQ(model.KnownUninstallerMissing(0), false);
    EXPECT_FALSE(model.SetUninstallerMissing(first, 7, true)) << "no such program";
    model.SetPrograms({Program(L"A"), Program(L"B")});
    EXPECT_FALSE(model.SetUninstallerMissing(first, 1, false)) << "the list was replaced";
    EXPECT_EQ(model.KnownUninstallerMissing(0), std::nullopt) << "a new list starts unknown";
    EXPECT_EQ(model.KnownUninstallerMissing(1), std::nullopt);
}

TEST_F(ProgramsModelTest, SortsAreStableAndPutMissingPublishersAndDatesLast) {
    auto dated = [](ProgramFacts p, int day) {
        p.installDate = DateTime{2025, 5, day, 0, 0, 0, 0};
        return p;
    };
    Load({dated(Program(L"Alpha", L"zeta", 100), 3), Program(L"Bravo", L"", 300),
          dated(Program(L"Charlie", L"Beta", 100), 9), Program(L"Delta", L"ALPHA", 300),
          dated(Program(L"Echo", L"", 50), 3), Program(L"Foxtrot", L"beta", 0)});
    const struct {
        ProgramSort sort;
        std::vector<std::wstring> expected;
    } cases[] = {
        {ProgramSort::Name, {L"Alpha", L"Bravo", L"Charlie", L"Delta", L"Echo", L"Foxtrot"}},
        {ProgramSort::Size, {L"Bravo", L"Delta", L"Alpha", L"Charlie", L"Echo", L"Foxtrot"}},
        {ProgramSort::InstallDate, {L"Charlie", L"Alpha", L"Echo", L"Bravo", L"Delta", L"Foxtrot"}},
        {ProgramSort::Publisher, {L"Delta", L"Charlie", L"Foxtrot", L"Alpha", L"Bravo", L"Echo"}},
    };
    for (const auto& c : cases) {
        model.sort = c.sort;
        model.Apply();
        EXPECT_EQ(VisibleNames(), c.expected) << "sort " << static_cast<int>(c.sort);
    }
}

TEST_F(ProgramsModelTest, SummaryCountsTheViewAndFlagsTheWholeList) {
    ProgramFacts bundled = Program(L"Toolbar", L"Ads", 1024 * 1024);
    bundled.bundled = true;
    ProgramFacts orphan = Program(L"Orphan");
    orphan.isOrphanMsi = true;
    Load({Program(L"Plain", L"Acme", 512 * 1024), bundled, orphan});
    EXPECT_EQ(model.Summary(), L"3 programs shown of 3 • 1.5 MB  •  1 bundled apps  •  1 orphan / broken MSI");
    model.query = L"Plain";
    model.Apply();
    EXPECT_EQ(model.Summary(), L"1 programs shown of 3 • 512 KB  •  1 bundled apps  •  1 orphan / broken MSI");
    model.query = L"nothing";
    model.Apply();
    EXPECT_EQ(model.Summary(), L"0 programs shown of 3  •  1 bundled apps  •  1 orphan / broken MSI");
    model.query.clear();
    Load({Program(L"Plain")});
    EXPECT_EQ(model.Summary(), L"1 programs shown of 1") << "no size and no flags";
}

TEST_F(ProgramsModelTest, TicksFollowTheSameProgramAcrossAReloadAndDropVanishedOnes) {
    ProgramFacts user = Program(L"Shared Name");
    user.scope = ProgramScope::User;
    Load({Program(L"Kept"), Program(L"Vanishes"), Program(L"Shared Name"), user, Program(L"Renamed")});
    for (const wchar_t* name : {L"Kept", L"Vanishes", L"Renamed"}) model.SetTicked(IndexOf(name), true);
    model.SetTicked(IndexOf(L"Shared Name"), true);  // the machine one only
    ASSERT_EQ(model.TickCount(), 4u);

    ProgramFacts keptUpper = Program(L"KEPT");
    keptUpper.keyName = L"kept";
    ProgramFacts renamed = Program(L"Renamed 2");
    renamed.keyName = L"Renamed";
    ProgramFacts userAgain = Program(L"Shared Name");
    userAgain.scope = ProgramScope::User;
    Load({Program(L"Added"), keptUpper, Program(L"Shared Name"), userAgain, renamed});
    EXPECT_EQ(model.TickCount(), 2u);
    EXPECT_TRUE(model.IsTicked(IndexOf(L"KEPT"))) << "identity is compared ignoring case";
    EXPECT_TRUE(model.IsTicked(2)) << "the machine entry of that name";
    EXPECT_FALSE(model.IsTicked(3)) << "the user entry of that name was never ticked";
    EXPECT_FALSE(model.IsTicked(IndexOf(L"Renamed 2")));
    EXPECT_FALSE(model.IsTicked(IndexOf(L"Added")));
}

TEST_F(ProgramsModelTest, TwoUsersRowsOfOneProgramKeepTheirOwnTicksAcrossAReload) {
    const auto twoUsers = [] {
        std::vector<ProgramFacts> rows;
        for (const wchar_t* sid : {L"S-1-5-21-1-2-3-1001", L"S-1-5-21-1-2-3-1002"}) {
            ProgramFacts row = Program(L"Shared Tool");
            row.scope = ProgramScope::User;
            row.userSid = sid;
            row.registry = std::wstring(L"HKU\\") + sid + L"\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Shared Tool";
            rows.push_back(std::move(row));
        }
        return rows;
    };
    Load(twoUsers());
    model.SetTicked(1, true);  // the second user's row only

    Load(twoUsers());
    EXPECT_FALSE(model.IsTicked(0)) << "the other user's row of the same program";
    EXPECT_TRUE(model.IsTicked(1));
    EXPECT_EQ(model.Targets({}), std::vector<size_t>{1}) << "an uninstall runs only the ticked user's program";
}

TEST_F(ProgramsModelTest, HeaderBoxFollowsTheVisibleTicksAndAClickOnAnEmptyViewChangesNothing) {
    Load({Program(L"One"), Program(L"Two"), Program(L"Three")});
    EXPECT_EQ(model.Header(), TickState::Off);
    model.SetTicked(0, true);
    EXPECT_EQ(model.Header(), TickState::Mixed);
    EXPECT_TRUE(model.ToggleAllVisible());
    EXPECT_EQ(model.Header(), TickState::On);
    EXPECT_EQ(model.TickCount(), 3u);
    EXPECT_TRUE(model.ToggleAllVisible());
    EXPECT_EQ(model.TickCount(), 0u);

    model.SetTicked(IndexOf(L"One"), true);
    model.query = L"Two";
    model.Apply();
    EXPECT_EQ(model.Header(), TickState::Off) << "only the visible programs count";
    model.query = L"nothing";
    model.Apply();
    EXPECT_EQ(model.Header(), TickState::Off);
    EXPECT_FALSE(model.ToggleAllVisible());
    EXPECT_EQ(model.TickCount(), 1u);
}

TEST_F(ProgramsModelTest, KeyTable) {
    Load({Program(L"One")});
    const struct {
        ListKey key;
        bool spaceTicks, ticked;
        KeyAction expected;
    } cases[] = {
        {ListKey::Delete, false, false, KeyAction::Uninstall},
        {ListKey::Delete, true, true, KeyAction::Uninstall},
        {ListKey::Space, true, false, KeyAction::ToggleSpaceTicks},
        {ListKey::Space, false, true, KeyAction::None},
        {ListKey::CtrlA, false, false, KeyAction::TickAllVisible},
        {ListKey::Escape, true, true, KeyAction::ClearTicks},
        {ListKey::Escape, true, false, KeyAction::None},
        {ListKey::Other, true, true, KeyAction::None},
    };
    for (const auto& c : cases) {
        model.SetTicked(0, c.ticked);
        EXPECT_EQ(model.ActionFor(c.key, c.spaceTicks), c.expected)
            << static_cast<int>(c.key) << " space ticks " << c.spaceTicks << " ticked " << c.ticked;
    }
}

TEST_F(ProgramsModelTest, SpaceTicksASelectionUnlessAllOfItIsTickedAndCtrlATicksOnlyTheVisible) {
    Load({Program(L"One"), Program(L"Two"), Program(L"Three")});
    model.SetTicked(0, true);
    model.ToggleTicks({0, 1});
    EXPECT_TRUE(model.IsTicked(0) && model.IsTicked(1));
    model.ToggleTicks({0, 1});
    EXPECT_EQ(model.TickCount(), 0u);
    model.query = L"T";
    model.Apply();
    model.TickAllVisible();
    EXPECT_FALSE(model.IsTicked(0));
    EXPECT_EQ(model.TickCount(), 2u);
}

TEST_F(ProgramsModelTest, TicksHiddenBySearchStayTargetsInListOrderAndCountOnTheButton) {
    Load({Program(L"One"), Program(L"Two"), Program(L"Three")});
    EXPECT_EQ(model.UninstallLabel(), L"Uninstall");
    EXPECT_EQ(model.Targets({1}), std::vector<size_t>{1}) << "no ticks: the selection";
    model.SetTicked(2, true);
    model.SetTicked(0, true);
    model.query = L"Two";
    model.Apply();
    EXPECT_EQ(model.Targets({1}), (std::vector<size_t>{0, 2}));
    EXPECT_EQ(model.UninstallLabel(), L"Uninstall (2)");
    model.ClearTicks();
    EXPECT_TRUE(model.Targets({}).empty());
}

TEST_F(ProgramsModelTest, IconsOfAReplacedListAreRefused) {
    Load({Program(L"One")});
    const uint64_t first = model.Generation();
    auto icon = std::make_shared<ImagePixels>();
    EXPECT_TRUE(model.SetIcon(first, 0, icon));
    EXPECT_EQ(model.Icon(0), icon);
    EXPECT_FALSE(model.SetIcon(model.Generation() + 1, 0, nullptr)) << "a later list's answer";
    EXPECT_FALSE(model.SetIcon(model.Generation(), 5, icon));
}

// F5 does not blank the icons of programs that did not change: the same program from the same
// icon source keeps its icon; a changed source, or another user's row, starts without one.
TEST_F(ProgramsModelTest, AReloadKeepsTheIconsOfProgramsThatDidNotChange) {
    const auto list = [](std::wstring_view secondSource) {
        ProgramFacts one = Program(L"One");
        one.iconSource = L"C:\\One\\one.exe";
        ProgramFacts two = Program(L"Two");
        two.iconSource = std::wstring(secondSource);
        ProgramFacts other = Program(L"One");
        other.scope = ProgramScope::User;
        other.userSid = L"S-1-5-21-1-2-3-1001";
        other.iconSource = one.iconSource;
        return std::vector<ProgramFacts>{one, two, other};
    };
    Load(list(L"C:\\Two\\two.exe"));
    auto iconOne = std::make_shared<ImagePixels>(), iconTwo = std::make_shared<ImagePixels>();
    ASSERT_TRUE(model.SetIcon(model.Generation(), 0, iconOne));
    ASSERT_TRUE(model.SetIcon(model.Generation(), 1, iconTwo));
    const uint64_t first = model.Generation();

    std::vector<ProgramFacts> reloaded = list(L"C:\\Two\\new.exe");
    std::swap(reloaded[0], reloaded[1]);  // order is no matter
    Load(std::move(reloaded));
    EXPECT_EQ(model.Icon(1), iconOne);
    EXPECT_EQ(model.Icon(0), nullptr) << "its icon source changed";
    EXPECT_EQ(model.Icon(2), nullptr) << "another user's row of the same program";
    EXPECT_FALSE(model.SetIcon(first, 0, iconTwo)) << "the old list's loads are refused";
}

TEST(ProgramDetailsTest, OneProgramListsItsRowsBadgesAndCardInOrderAndLeavesBlankRowsOut) {
    L::Vi = false;
    ProgramFacts p = Program(L"Tool", L"Acme", 2048);
    p.version = L"1.2";
    p.installDate = DateTime{2024, 1, 2, 0, 0, 0, 0};
    p.scope = ProgramScope::User;
    p.isMsi = true;
    p.msiPackageMissing = true;
    p.productCode = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    p.installLocation = L"   ";
    p.bundled = true;
    p.bundleLegit = true;
    p.bundleName = L"Toolbar family";
    std::vector<std::pair<DetailLine::Kind, std::wstring>> got;
    for (const DetailLine& line : ProgramDetails::Lines(p, true))
        got.emplace_back(line.kind, line.label + L"=" + line.value);
    using K = DetailLine::Kind;
    const std::vector<std::pair<DetailLine::Kind, std::wstring>> expected = {
        {K::Bundle, L"Often bundled with other installers=Toolbar family"},
        {K::Warning, L"Cached MSI package missing — use 'Skip uninstaller, scan only'="},
        {K::Row, L"Version=1.2"},
        {K::Row, L"Size=2.0 KB"},
        {K::Row, L"Installed=2024-01-02"},
        {K::Row, L"Type=x64 • current user • MSI"},
        {K::Row, L"MSI Product Code={12345678-ABCD-EF01-2345-6789ABCDEF01}"},
        {K::Row, L"Registry=HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool"},
    };
    EXPECT_EQ(got, expected);

    ProgramFacts orphan = Program(L"Orphan");
    orphan.isMsi = orphan.isOrphanMsi = true;
    orphan.scope = ProgramScope::Machine32;
    orphan.uninstallString = L"MsiExec.exe /X{X}";
    const auto lines = ProgramDetails::Lines(orphan, true);
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0].label, L"Orphan Windows Installer record (missing from Uninstall list)");
    bool typeSeen = false, missingSeen = false;
    for (const auto& line : lines) {
        if (line.label == L"Type") typeSeen = line.value == L"x86 • all users • Orphan MSI";
        if (line.label == L"Uninstaller missing — use 'Skip uninstaller, scan only'") missingSeen = true;
    }
    EXPECT_TRUE(typeSeen);
    EXPECT_TRUE(missingSeen);

    // While a worker still looks for the uninstaller, a row says so, and nothing warns yet.
    ProgramFacts pending = Program(L"Pending");
    pending.uninstallString = L"\\\\server\\share\\uninst.exe";
    std::vector<std::wstring> shown;
    for (const DetailLine& line : ProgramDetails::Lines(pending, std::nullopt)) shown.push_back(line.label + L"=" + line.value);
    EXPECT_EQ(shown, (std::vector<std::wstring>{L"Type=x64 \u2022 all users", L"Uninstall command=\\\\server\\share\\uninst.exe", L"Uninstaller=Checking...",
                                                L"Registry=HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Pending"}));
}

TEST(ProgramDetailsTest, ManyProgramsShowThirtyNamesAndCountTheRest) {
    L::Vi = false;
    std::vector<ProgramFacts> programs;
    for (int i = 0; i < 33; ++i) programs.push_back(Program(L"P" + std::to_wstring(i), L"Acme", 1024));
    std::vector<const ProgramFacts*> targets;
    for (const auto& p : programs) targets.push_back(&p);
    const ManyDetails many = ProgramDetails::Many(targets, true);
    EXPECT_EQ(many.heading, L"33 programs selected");
    EXPECT_EQ(many.sizeText, L"33 KB");
    EXPECT_TRUE(many.tickNote);
    ASSERT_EQ(many.names.size(), 30u);
    EXPECT_EQ(many.names[0], L"• P0");
    EXPECT_EQ(many.more, L"... and 3 more");
    targets.resize(2);
    EXPECT_TRUE(ProgramDetails::Many(targets, false).more.empty());
}

TEST(ProgramDetailsTest, NamesFromTheRegistryStayTextInEveryBuiltLine) {
    L::Vi = false;
    const std::wstring odd = L"A&B %s {0} {1}\t\x01 end";
    ProgramFacts p = Program(odd, odd);
    p.version = L"{0}";
    std::vector<const ProgramFacts*> targets{&p, &p};
    EXPECT_EQ(ProgramDetails::Many(targets, false).names[0], L"• " + odd);
    EXPECT_EQ(ProgramDetails::RowSubText(p), odd + L"  •  {0}");
    EXPECT_EQ(ProgramDetails::DetailsText(p).substr(0, odd.size()), odd);
}

TEST(ProgramDetailsTest, DetailsTextHasTheProductCodeOnlyForInstallerProducts) {
    ProgramFacts p = Program(L"Tool", L"");
    p.version = L"3";
    p.installLocation = L"C:\\Tool";
    p.uninstallString = L"\"C:\\Tool\\uninst.exe\"";
    p.productCode = L"{12345678-ABCD-EF01-2345-6789ABCDEF01}";
    const std::wstring plain = ProgramDetails::DetailsText(p);
    EXPECT_EQ(plain,
              L"Tool\r\nPublisher: \r\nVersion: 3\r\nInstall location: C:\\Tool\r\nUninstall: \"C:\\Tool\\uninst.exe\""
              L"\r\nRegistry: HKLM\\SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Tool");
    p.isMsi = true;
    EXPECT_NE(ProgramDetails::DetailsText(p).find(
                  L"\r\nVersion: 3\r\nMSI Product Code: {12345678-ABCD-EF01-2345-6789ABCDEF01}\r\n"),
              std::wstring::npos);
}

TEST(ProgramDetailsTest, WebSearchEscapesEverythingButUnreservedCharactersAsUtf8) {
    EXPECT_EQ(ProgramDetails::PercentEncode(L"Az09-._~"), L"Az09-._~");
    EXPECT_EQ(ProgramDetails::PercentEncode(L"a b&c=d/e?#%+"), L"a%20b%26c%3Dd%2Fe%3F%23%25%2B");
    EXPECT_EQ(ProgramDetails::PercentEncode(L"Tiếng"), L"Ti%E1%BA%BFng");
    EXPECT_EQ(ProgramDetails::WebSearchAddress(L"7-Zip Igor"),
              std::wstring(ProgramDetails::SearchAddress) + L"7-Zip%20Igor");
}

}  // namespace
}  // namespace Vantorel::Ui
