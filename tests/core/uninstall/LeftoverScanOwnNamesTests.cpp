// Folders and keys that only their name ties to the removed program: its own name where a
// staying sibling's maker carries the same name, and names made of generic words that many
// vendors' programs use.
#include "core/uninstall/ScanTestSupport.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

// One place of each kind named `spelling`: two folder roots, the machine's and the user's software root.
struct NamedPlaces {
    PlantedFolder machineData, userData;
    Fixture::TempKey machineKey, userKey;

    explicit NamedPlaces(const std::wstring& spelling)
        : machineData(ProgramDataFolder(spelling)),
          userData(ProfileFolder(L"AppData\\Local\\" + spelling)),
          machineKey(Machine(L"SOFTWARE\\" + spelling)),
          userKey(UserKey(L"Software\\" + spelling)) {}

    // Files, values and sub-parts in each place.
    void Hold(const std::wstring& part, bool asFolder) const {
        for (const PlantedFolder* folder : {&machineData, &userData}) {
            folder->Write(L"settings.ini");
            if (asFolder) folder->Write(part + L"\\state.dat");
        }
        for (const Fixture::TempKey* key : {&machineKey, &userKey}) {
            key->SetString({}, L"Language", L"en");
            if (asFolder) key->SetString(part, L"Account", L"someone");
        }
    }

    void Expect(const std::vector<Leftover>& found, std::wstring_view verdict, const std::wstring& sub = {}) const {
        for (const PlantedFolder* folder : {&machineData, &userData}) {
            const std::wstring path = sub.empty() ? folder->Path() : *folder / sub;
            EXPECT_EQ(Verdict(FindFolder(found, path)), verdict) << Text::ToUtf8(path) << "\n" << Listed(found);
        }
        for (const Fixture::TempKey* key : {&machineKey, &userKey}) {
            const RegLoc at = sub.empty() ? key->Loc() : key->Loc().Child(sub);
            EXPECT_EQ(Verdict(FindKey(found, at)), verdict) << Text::ToUtf8(at.Display()) << "\n" << Listed(found);
        }
    }

    void ExpectNothingUnder(const std::vector<Leftover>& found, const std::wstring& part) const {
        for (const PlantedFolder* folder : {&machineData, &userData})
            EXPECT_TRUE(NothingUnder(found, *folder / part)) << Listed(found);
        for (const Fixture::TempKey* key : {&machineKey, &userKey})
            EXPECT_TRUE(NothingUnder(found, key->Loc().Child(part))) << Listed(found);
    }
};

// The removed program is called like the maker of a sibling that stays: by the sibling's
// publisher, or by the folder the sibling is installed in. The program's own folders and keys
// of that name are its own: listed, and ticked unless the sibling keeps something inside.
TEST(LeftoverScanOwnNames, TheProgramsOwnNameIsItsOwnThoughAStayingSiblingsMakerCarriesIt) {
    const std::wstring name = UniqueWord(L"Own");
    enum class Sibling { ByPublisher, InAFolderOfTheName };
    const struct {
        const char* row;
        Sibling sibling;
        std::wstring spelling;  // of the program's places
        std::wstring part;      // a subfolder and subkey in them, none when empty
        const wchar_t* verdict;
    } rows[] = {
        {"its own settings only", Sibling::ByPublisher, name, L"", L"ticked"},
        {"in upper case", Sibling::ByPublisher, Text::ToUpper(name), L"", L"ticked"},
        {"in lower case", Sibling::ByPublisher, Text::ToLower(name), L"", L"ticked"},
        {"its own parts by generic names", Sibling::ByPublisher, name, L"Logs", L"ticked"},
        {"the sibling's data under its own word", Sibling::ByPublisher, name, L"Cloud", L"listed"},
        {"the sibling's data under its full name", Sibling::ByPublisher, name, name + L" Cloud", L"listed"},
        {"a family folder, own settings only", Sibling::InAFolderOfTheName, name, L"", L"ticked"},
        {"a family folder with a part of unknown owner", Sibling::InAFolderOfTheName, name, L"Data", L"listed"},
        {"a family folder with the sibling's part", Sibling::InAFolderOfTheName, Text::ToUpper(name), L"Cloud", L"listed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const bool byPublisher = row.sibling == Sibling::ByPublisher;
        const PlantedFolder siblingFolder(ProgramFilesFolder(byPublisher ? name + L" Cloud" : name + L"\\Cloud"));
        const StayingProgram sibling(name + L" Cloud", siblingFolder.Path(), byPublisher ? name + L" Inc." : L"");
        const NamedPlaces places(row.spelling);
        places.Hold(row.part, !row.part.empty());

        for (const ScanMode mode : {ScanMode::Safe, ScanMode::Advanced}) {
            const auto found = Scan(mode, {Target(name, {}, name)}, {sibling.Entry});
            places.Expect(found, row.verdict);
            if (!row.part.empty()) places.ExpectNothingUnder(found, row.part);
        }
    }
}

// Where the program's part lies in the folder under its own name, the folder is the maker's
// and only the part is the program's, whatever the case of either name.
TEST(LeftoverScanOwnNames, OnlyThePartNamedAfterTheProgramInAFolderOfTheMakersName) {
    const std::wstring name = UniqueWord(L"Part");
    const PlantedFolder siblingFolder(ProgramFilesFolder(name + L" Cloud"));
    const StayingProgram sibling(name + L" Cloud", siblingFolder.Path(), name + L" Inc.");
    const NamedPlaces places(Text::ToUpper(name));
    places.Hold(L"Cloud", true);
    places.Hold(Text::ToLower(name), true);

    const auto found = Scan(ScanMode::Moderate, {Target(name, {}, name)}, {sibling.Entry});
    places.Expect(found, L"not listed");
    places.Expect(found, L"ticked", Text::ToLower(name));
    places.ExpectNothingUnder(found, L"Cloud");
}

// A program called by words that name a kind of program ("Launcher") is told apart by nothing
// but that name: folders, keys and tasks of that name may be any vendor's, so they are listed and
// never ticked. Its install folder and its maker's folder are more than a name.
TEST(LeftoverScanOwnNames, AGenericNameAloneIsListedNeverTicked) {
    const std::wstring vendor = UniqueWord(L"Vend");
    const struct {
        std::wstring name, spelling;
    } rows[] = {
        {L"Launcher", L"Launcher"},
        {L"Launcher", L"LAUNCHER"},
        {L"Game Launcher 2.0", L"GameLauncher 2.0"},
        {L"Launcher Pro", L"launcher-pro"},
        {L"Update Manager", L"Update Manager"},
    };
    const std::wstring tasks = PathUtil::System32() + L"\\Tasks";
    // The maker keeps more than this program in its folder under Program Files.
    const PlantedFolder vendorFolder(ProgramFilesFolder(vendor));
    vendorFolder.Write(L"readme.txt");
    for (const auto& row : rows) {
        SCOPED_TRACE(Text::ToUtf8(row.name + L" / " + row.spelling));
        const NamedPlaces places(row.spelling);
        places.Hold({}, false);
        const PlantedFolder install(vendorFolder / row.spelling);
        install.Write(L"launcher.exe", "MZ");
        install.Write(L"unins000.exe", "MZ");
        const PlantedFolder makers(ProgramDataFolder(vendor));
        makers.Write(L"licence.txt");
        makers.Write(row.spelling + L"\\profile.dat");
        const PlantedFolder taskFolder(tasks + L"\\" + UniqueWord(L"Tasks"));
        taskFolder.Write(row.spelling, "<Task/>");

        const auto found = Scan(ScanMode::Moderate, {Target(row.name, {install.Path()}, vendor + L" Ltd")});
        places.Expect(found, L"listed");
        EXPECT_EQ(Verdict(Find(found, LeftoverKind::Task, taskFolder.Path().substr(tasks.size()) + L"\\" + row.spelling)),
                  L"listed")
            << Listed(found);
        ASSERT_TRUE(FindFolder(found, install.Path())) << Listed(found);
        EXPECT_EQ(FindFolder(found, install.Path())->Reason, LeftoverReason::InstallFolder);
        EXPECT_TRUE(FindFolder(found, install.Path())->Selected);
        EXPECT_EQ(Verdict(FindFolder(found, makers / row.spelling)), L"ticked") << Listed(found);
    }

    // A folder of a generic name is no maker's: installed in Program Files\Games, the program's
    // name in a Games folder elsewhere is still its name alone.
    const PlantedFolder games(ProgramFilesFolder(L"Games"));
    games.Write(L"readme.txt");
    const PlantedFolder install(games / L"Launcher");
    install.Write(L"launcher.exe", "MZ");
    const PlantedFolder gamesData(ProgramDataFolder(L"Games"));
    gamesData.Write(L"Launcher\\profile.dat");
    gamesData.Write(L"scores.dat");
    const auto inGames = Scan(ScanMode::Safe, {Target(L"Launcher", {install.Path()})});
    EXPECT_EQ(Verdict(FindFolder(inGames, install.Path())), L"ticked") << Listed(inGames);
    EXPECT_EQ(Verdict(FindFolder(inGames, gamesData / L"Launcher")), L"listed") << Listed(inGames);

    // A maker's name beside the generic word tells the program apart.
    const std::wstring distinct = vendor + L" Launcher";
    const NamedPlaces places(distinct);
    places.Hold({}, false);
    places.Expect(Scan(ScanMode::Moderate, {Target(distinct)}), L"ticked");
}

// A stop word with its version names one version of one product: that version's folders and keys
// are its own, and those of another version or another installation of the same one are not.
TEST(LeftoverScanOwnNames, AStopWordWithItsVersionNamesItsOwnVersionedPlaces) {
    const struct {
        const char* row;
        std::wstring name, spelling;
        std::wstring staying;  // empty: none
        const wchar_t* verdict;
    } rows[] = {
        {"its version run together", L"Python 3.12.4 (64-bit)", L"Python312", L"", L"ticked"},
        {"its whole version", L"Python 3.12.4 (64-bit)", L"Python3124", L"", L"ticked"},
        {"beside another version that stays", L"Python 3.12.4 (64-bit)", L"Python312", L"Python 3.11.9 (64-bit)",
         L"ticked"},
        {"the staying version's", L"Python 3.12.4 (64-bit)", L"Python311", L"Python 3.11.9 (64-bit)", L"not listed"},
        {"the bare word", L"Python 3.12.4 (64-bit)", L"Python", L"", L"not listed"},
        {"the same version installed once more", L"Python 3.12.4 (64-bit)", L"Python312", L"Python 3.12.4 (32-bit)",
         L"not listed"},
        // A generic word with its version is found, never ticked on its name alone.
        {"a generic word", L"Media 5.2", L"Media52", L"", L"listed"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.row);
        const NamedPlaces places(row.spelling);
        places.Hold({}, false);
        const PlantedFolder stayingFolder(ProgramFilesFolder(UniqueWord(L"Else")));
        ProgramList others;
        std::unique_ptr<StayingProgram> staying;
        if (!row.staying.empty()) {
            staying = std::make_unique<StayingProgram>(row.staying, stayingFolder.Path());
            others.push_back(staying->Entry);
        }
        places.Expect(Scan(ScanMode::Safe, {Target(row.name)}, others), row.verdict);
    }
}

// In Advanced mode a name that begins with the program's is similar, unless it begins with a
// longer name of a program that stays: when Foo goes and Foo Studio stays, FooStudio is Foo Studio's.
TEST(LeftoverScanOwnNames, ANameBeginningWithAStayingProgramsLongerNameIsThatPrograms) {
    const std::wstring name = UniqueWord(L"Pfx");
    const PlantedFolder stayingFolder(ProgramFilesFolder(UniqueWord(L"Else")));
    const StayingProgram staying(name + L" Studio 2.0", stayingFolder.Path());
    const struct {
        std::wstring spelling;
        const wchar_t* verdict;
    } rows[] = {
        {name + L"Studio", L"not listed"},
        {name + L" Studio Cache", L"not listed"},
        {name + L"Studio20", L"not listed"},
        {name + L"Tools", L"listed"},
        {name + L"Stud", L"listed"},
        {name, L"ticked"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(Text::ToUtf8(row.spelling));
        const NamedPlaces places(row.spelling);
        places.Hold({}, false);
        places.Expect(Scan(ScanMode::Advanced, {Target(name)}, {staying.Entry}), row.verdict);
    }
}

}  // namespace
}  // namespace Vantorel::Core
