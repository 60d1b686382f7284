// The Moderate areas in the registry: values that name the program's files, App Paths, COM
// classes, ProgIDs and file types, and Explorer extensions; the program's are found, a
// neighbour's are left alone.
#include "core/uninstall/ScanTestSupport.h"

#include <memory>

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

class LeftoverScanRegistry : public RemovedProgramTest {
protected:
    LeftoverScanRegistry() : RemovedProgramTest(L"Reg") {}
    [[nodiscard]] std::vector<Leftover> ScanProgram(ScanMode mode = ScanMode::Moderate, const ProgramList& others = {}) const {
        return Scan(mode, {Program()}, others);
    }
};

RegLoc Classes(std::wstring_view path) { return Machine(L"SOFTWARE\\Classes\\" + std::wstring(path)); }

TEST_F(LeftoverScanRegistry, ValuesThatNameTheProgramsFilesInEveryList) {
    const std::wstring run = L"Microsoft\\Windows\\CurrentVersion\\Run";
    const std::wstring layers = L"Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Layers";
    const RegLoc firewall = Machine(L"SYSTEM\\CurrentControlSet\\Services\\SharedAccess\\Parameters\\FirewallPolicy\\FirewallRules");
    const RegLoc muiCache(RegHive::Users, CurrentSid() + L"_Classes\\Local Settings\\Software\\Microsoft\\Windows\\Shell\\MuiCache");
    const std::wstring quoted = L"\"" + App() + L"\" /tray";
    const struct {
        RegLoc key;
        std::wstring name, text;
        const wchar_t* reason;  // null: must not be found
    } cases[] = {
        {Machine(L"SOFTWARE\\" + run), word_, quoted, LeftoverReason::StartupEntry},
        {Machine(L"SOFTWARE\\" + run + L"Once"), word_, App(), LeftoverReason::StartupEntry},
        {Machine(L"SOFTWARE\\WOW6432Node\\" + run), word_, App(), LeftoverReason::StartupEntry},
        {UserKey(L"Software\\" + run), word_, quoted, LeftoverReason::StartupEntry},
        {UserKey(L"Software\\" + run + L"Once"), word_, quoted, LeftoverReason::StartupEntry},
        {muiCache, App() + L".FriendlyAppName", word_, LeftoverReason::NameCache},
        {UserKey(L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AppCompatFlags\\Compatibility Assistant\\Store"), App(), L"",
         LeftoverReason::CompatibilityRecord},
        {UserKey(L"Software\\" + layers), App(), L"~ RUNASADMIN", LeftoverReason::CompatibilitySetting},
        {Machine(L"SOFTWARE\\" + layers), App(), L"~ HIGHDPIAWARE", LeftoverReason::CompatibilitySetting},
        {Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"), install_ / L"shared.dll", L"1",
         LeftoverReason::SharedDllCounter},
        {Machine(L"SOFTWARE\\WOW6432Node\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"), install_ / L"x86.dll", L"1",
         LeftoverReason::SharedDllCounter},
        {Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Installer\\Folders"), install_.Path() + L"\\", L"",
         LeftoverReason::InstallerFolderRecord},
        {firewall, NewGuid(), L"v2.30|Action=Allow|Active=TRUE|Dir=In|App=" + App() + L"|Name=" + word_ + L"|",
         LeftoverReason::FirewallRule},
        // Neighbours: another program's file, the folder among the arguments, a folder name
        // that only begins like the program's, a rule for another program that mentions it.
        {Machine(L"SOFTWARE\\" + run), word_ + L"Bar", neighbour_ / L"bar.exe", nullptr},
        {Machine(L"SOFTWARE\\" + run), word_ + L"Notes", PathUtil::Windows() + L"\\notepad.exe " + (install_ / L"a.txt"), nullptr},
        {Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\SharedDLLs"), neighbour_ / L"shared.dll", L"1", nullptr},
        {firewall, NewGuid(), L"v2.30|Action=Allow|App=%SystemRoot%\\System32\\svchost.exe|Desc=" + App() + L"|", nullptr},
    };
    std::vector<std::unique_ptr<PlantedValue>> planted;
    for (const auto& c : cases) planted.push_back(std::make_unique<PlantedValue>(c.key, c.name, c.text));

    const auto found = ScanProgram();
    for (const auto& c : cases) {
        const Leftover* item = FindValue(found, c.key, c.name);
        if (!c.reason) {
            EXPECT_FALSE(item) << Text::ToUtf8(c.key.Display() + L" " + c.name) << "\n" << Listed(found);
            continue;
        }
        ASSERT_TRUE(item) << Text::ToUtf8(c.key.Display() + L" " + c.name) << "\n" << Listed(found);
        EXPECT_EQ(item->Reason, c.reason);
        EXPECT_TRUE(item->Selected);
    }

    // A bundle's path fragment alone brings these areas into a Safe scan.
    ScanTarget bundle = Target(UniqueWord(L"Bundle"));
    bundle.PathMarkers = {L"\\" + word_ + L"\\"};
    const auto byMarker = Scan(ScanMode::Safe, {bundle});
    EXPECT_TRUE(FindValue(byMarker, cases[0].key, cases[0].name)) << Listed(byMarker);
    EXPECT_FALSE(FindValue(byMarker, cases[13].key, cases[13].name));
}

TEST_F(LeftoverScanRegistry, NothingInsideAnotherProgramsFolderIsClaimed) {
    const std::wstring plugin = install_.MakeFolder(L"Plugins\\Other");
    const StayingProgram other(UniqueWord(L"Other"), plugin);
    const RegLoc run = Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    const PlantedValue mine(run, word_, App());
    const PlantedValue theirs(run, word_ + L"Plugin", PathUtil::Combine(plugin, L"other.exe"));
    const auto found = ScanProgram(ScanMode::Moderate, {other.Entry});
    EXPECT_TRUE(FindValue(found, run, mine.Name())) << Listed(found);
    EXPECT_FALSE(FindValue(found, run, theirs.Name()));
    EXPECT_TRUE(NothingUnder(found, plugin));
}

// An App Paths key belongs to the program it starts, whatever folders its "Path" list adds.
TEST_F(LeftoverScanRegistry, AppPathsOfTheProgramTheyStart) {
    const StayingProgram bar(word_ + L" Bar", neighbour_.Path());
    const std::wstring appPaths = L"Microsoft\\Windows\\CurrentVersion\\App Paths\\";
    const struct {
        RegLoc key;
        std::wstring program, folders;
        bool found;
    } rows[] = {
        {Machine(L"SOFTWARE\\" + appPaths + word_ + L".exe"), App(), L"", true},
        {UserKey(L"Software\\" + appPaths + word_ + L"2.exe"), L"\"" + App() + L"\"", install_.Path() + L";" + PathUtil::Windows(), true},
        // No program of its own: its folders are all it names.
        {UserKey(L"Software\\" + appPaths + word_ + L"3.exe"), L"", install_.Path(), true},
        // The staying neighbour's program, with the removed program's folder in its list.
        {Machine(L"SOFTWARE\\" + appPaths + word_ + L"bar.exe"), neighbour_ / L"bar.exe", install_.Path() + L";" + neighbour_.Path(), false},
        // Windows' own program, with the removed program's folder in its list.
        {UserKey(L"Software\\" + appPaths + word_ + L"notes.exe"), PathUtil::Windows() + L"\\notepad.exe", install_.Path(), false},
    };
    std::vector<std::unique_ptr<Fixture::TempKey>> keys;
    for (const auto& row : rows) {
        keys.push_back(std::make_unique<Fixture::TempKey>(row.key));
        if (!row.program.empty()) keys.back()->SetString({}, L"", row.program);
        if (!row.folders.empty()) keys.back()->SetString({}, L"Path", row.folders);
    }

    const auto found = ScanProgram(ScanMode::Moderate, {bar.Entry});
    for (const auto& row : rows) {
        const Leftover* item = FindKey(found, row.key);
        EXPECT_EQ(item != nullptr, row.found) << Text::ToUtf8(row.key.Display()) << "\n" << Listed(found);
        if (item) {
            EXPECT_EQ(item->Reason, LeftoverReason::AppPath);
        }
    }
    // Where the 32-bit view shows the same key (a registry link, as under Wine), it is one item.
    const auto appPathItems = std::count_if(found.begin(), found.end(), [](const Leftover& item) {
        return item.Reason == LeftoverReason::AppPath;
    });
    EXPECT_EQ(appPathItems, 3) << Listed(found);
}

TEST_F(LeftoverScanRegistry, ComClassesProgIdsFileTypesAndExplorerExtensions) {
    const std::wstring mine = NewGuid(), other = NewGuid(), mentions = NewGuid();
    const Fixture::TempKey mineClass(Classes(L"CLSID\\" + mine));
    mineClass.SetString(L"InprocServer32", L"", install_ / L"ext.dll");
    const Fixture::TempKey otherClass(Classes(L"CLSID\\" + other));
    otherClass.SetString(L"LocalServer32", L"", L"\"" + (neighbour_ / L"bar.exe") + L"\" /automation");
    const Fixture::TempKey mentionsClass(Classes(L"CLSID\\" + mentions));
    mentionsClass.SetString(L"LocalServer32", L"", PathUtil::Windows() + L"\\notepad.exe " + (install_ / L"x.txt"));

    const std::wstring open = L"\"" + App() + L"\" \"%1\"";
    const Fixture::TempKey progId(Classes(word_ + L".Document"));
    progId.SetString(L"shell\\open\\command", L"", open);
    const Fixture::TempKey unrelated(Classes(UniqueWord(L"Unrelated") + L".File"));
    unrelated.SetString(L"shell\\open\\command", L"", open);
    const Fixture::TempKey iconOnly(Classes(word_ + L"Icon.Only"));
    iconOnly.SetString(L"DefaultIcon", L"", App() + L",1");
    const Fixture::TempKey viewer(Classes(word_ + L"Viewer.Text"));
    viewer.SetString(L"shell\\open\\command", L"", PathUtil::Windows() + L"\\notepad.exe \"%1\"");
    viewer.SetString(L"DefaultIcon", L"", App() + L",2");
    const Fixture::TempKey extension(Classes(L"." + word_));
    extension.SetString(L"shell\\open\\command", L"", open);
    const Fixture::TempKey application(Classes(L"Applications\\" + word_ + L".exe"));
    application.SetString(L"shell\\open\\command", L"", open);

    const Fixture::TempKey menu(Classes(L"*\\shellex\\ContextMenuHandlers\\" + word_ + L"Menu"));
    menu.SetString({}, L"", mine);
    const Fixture::TempKey byName(Classes(L"Directory\\shellex\\ContextMenuHandlers\\" + mine));
    byName.SetString({}, L"", L"unused");
    const Fixture::TempKey otherMenu(Classes(L"Folder\\shellex\\ContextMenuHandlers\\" + word_ + L"Other"));
    otherMenu.SetString({}, L"", other);
    const Fixture::TempKey overlay(
        Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Explorer\\ShellIconOverlayIdentifiers\\" + word_));
    overlay.SetString({}, L"", L" " + mine + L" ");
    const PlantedValue approved(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"), mine, word_);
    const PlantedValue approvedOther(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Shell Extensions\\Approved"), other, L"x");

    const auto found = ScanProgram();
    auto reason = [&](const Leftover* item) {
        return item ? item->Reason + (item->Selected ? L"" : L" (not ticked)") : std::wstring(L"missing");
    };
    EXPECT_EQ(reason(FindKey(found, mineClass.Loc())), LeftoverReason::ComClass) << Listed(found);
    EXPECT_FALSE(FindKey(found, otherClass.Loc()));
    EXPECT_FALSE(FindKey(found, mentionsClass.Loc()));
    EXPECT_EQ(reason(FindKey(found, progId.Loc())), LeftoverReason::FileType);
    EXPECT_EQ(reason(FindKey(found, unrelated.Loc())), std::wstring(LeftoverReason::FileType) + L" (not ticked)");
    EXPECT_EQ(reason(FindKey(found, iconOnly.Loc())), LeftoverReason::FileType);
    // An open command that starts another program makes the type that program's.
    EXPECT_FALSE(FindKey(found, viewer.Loc()));
    EXPECT_TRUE(NothingUnder(found, extension.Loc()));
    EXPECT_EQ(reason(FindKey(found, application.Loc())), LeftoverReason::FileAssociation);
    EXPECT_EQ(reason(FindKey(found, menu.Loc())), LeftoverReason::ExplorerExtension);
    EXPECT_EQ(reason(FindKey(found, byName.Loc())), LeftoverReason::ExplorerExtension);
    EXPECT_FALSE(FindKey(found, otherMenu.Loc()));
    EXPECT_EQ(reason(FindKey(found, overlay.Loc())), LeftoverReason::ExplorerExtension);
    EXPECT_EQ(reason(FindValue(found, approved.Key(), mine)), LeftoverReason::ExplorerExtension);
    EXPECT_FALSE(FindValue(found, approved.Key(), other));

    // The same ProgID is certain for any name once the target has path fragments.
    ScanTarget withMarker = Program();
    withMarker.PathMarkers = {L"\\" + word_ + L"\\"};
    EXPECT_EQ(reason(FindKey(Scan(ScanMode::Moderate, {withMarker}), unrelated.Loc())), LeftoverReason::FileType);
}

TEST_F(LeftoverScanRegistry, ABatchKeepsEachProgramsFindsInTheSharedAreas) {
    const PlantedFolder second(PathUtil::Combine(PathUtil::ProgramFiles(), UniqueWord(L"Second")));
    const std::wstring firstClsid = NewGuid(), secondClsid = NewGuid();
    const Fixture::TempKey firstClass(Classes(L"CLSID\\" + firstClsid));
    firstClass.SetString(L"InprocServer32", L"", install_ / L"ext.dll");
    const Fixture::TempKey secondClass(Classes(L"CLSID\\" + secondClsid));
    secondClass.SetString(L"InprocServer32", L"", second / L"ext.dll");
    const Fixture::TempKey firstMenu(Classes(L"*\\shellex\\ContextMenuHandlers\\" + firstClsid));
    const Fixture::TempKey secondMenu(Classes(L"*\\shellex\\ContextMenuHandlers\\" + secondClsid));
    const RegLoc run = Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    const PlantedValue firstRun(run, word_, App());
    const PlantedValue secondRun(run, UniqueWord(L"Second"), second / L"second.exe");

    const ScanTarget secondTarget = Target(std::wstring(LeftoverMatch::Leaf(second.Path())), {second.Path()});
    const auto found = Scan(ScanMode::Moderate, {Program(), secondTarget});
    auto programOf = [&](const Leftover* item) { return item ? item->Program : std::wstring(L"missing"); };
    EXPECT_EQ(programOf(FindKey(found, firstClass.Loc())), word_) << Listed(found);
    EXPECT_EQ(programOf(FindKey(found, secondClass.Loc())), secondTarget.Name);
    EXPECT_EQ(programOf(FindKey(found, firstMenu.Loc())), word_);
    EXPECT_EQ(programOf(FindKey(found, secondMenu.Loc())), secondTarget.Name);
    EXPECT_EQ(programOf(FindValue(found, run, firstRun.Name())), word_);
    EXPECT_EQ(programOf(FindValue(found, run, secondRun.Name())), secondTarget.Name);
}

}  // namespace
}  // namespace Vantorel::Core
