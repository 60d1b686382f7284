// Install folders that a registration names or that its uninstaller lies in, but that are not
// the program's alone: a folder of tools or portable programs that people install into. Such a
// folder is listed unticked and only the program's own files in it (what its entry starts, what
// is named after it) count as the program's; a folder named after the program, or holding
// nothing of anyone else's, stays ticked.
#include "core/uninstall/ProgramInventory.h"
#include "core/uninstall/ScanTestSupport.h"

namespace Vantorel::Core {
namespace {

using namespace ScanTest;

enum class Registered { Location, Uninstaller };

struct Row {
    const char* row;
    std::wstring folder;  // below Program Files
    Registered by;
    std::vector<std::wstring> files;  // relative to the folder; "<name>" stands for the program's word
    std::wstring uninstaller, icon;   // relative to the folder; the icon may be empty
    const wchar_t* verdict;
};

// The text with every `mark` in it replaced.
std::wstring Replaced(std::wstring text, std::wstring_view mark, const std::wstring& value) {
    for (size_t at = text.find(mark); at != std::wstring::npos; at = text.find(mark)) text.replace(at, mark.size(), value);
    return text;
}

std::wstring Named(std::wstring text, const std::wstring& word) { return Replaced(std::move(text), L"<name>", word); }

std::shared_ptr<ProgramEntry> EntryFor(const Row& row, const std::wstring& word, const PlantedFolder& folder) {
    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = word + L" Viewer 3.2";
    entry->KeyName = word + L" Viewer_is1";
    entry->UninstallString = L"\"" + (folder / Named(row.uninstaller, word)) + L"\" /SILENT";
    if (!row.icon.empty()) entry->DisplayIcon = (folder / Named(row.icon, word)) + L",0";
    if (row.by == Registered::Location) entry->InstallLocation = folder.Path() + L"\\";
    return entry;
}

TEST(LeftoverScanInstallFolderOwners, AFolderThatIsNotTheProgramsAloneIsListedUnticked) {
    const std::wstring word = UniqueWord(L"Qz");
    const std::wstring tools = UniqueWord(L"Kits");
    const Row rows[] = {
        {"a registered folder holding a portable program", tools, Registered::Location,
         {L"<name>.exe", L"unins000.exe", L"putty.exe"}, L"unins000.exe", L"<name>.exe", L"listed"},
        {"a folder derived from the uninstaller holding another program's folder", tools, Registered::Uninstaller,
         {L"uninstall.exe", L"engine.dll", L"Sysinternals\\procexp.exe"}, L"uninstall.exe", L"", L"listed"},
        {"a folder derived from the uninstaller holding a portable program two levels down", tools,
         Registered::Uninstaller, {L"uninstall.exe", L"Portable\\WinDirStat\\windirstat.exe"}, L"uninstall.exe", L"",
         L"listed"},
        {"another program's executable that the entry names in other case", tools, Registered::Location,
         {L"backend.exe", L"unins000.exe", L"keepass.exe"}, L"unins000.exe", L"BACKEND.EXE", L"listed"},
        {"in a folder of its maker's name", tools + L"\\" + UniqueWord(L"Maker"), Registered::Uninstaller,
         {L"<name>.exe", L"uninst.exe", L"Tools\\rufus.exe"}, L"uninst.exe", L"", L"listed"},
        // The common case stays ticked.
        {"a folder named after the program", word + L" Viewer", Registered::Location,
         {L"<name>.exe", L"unins000.exe", L"putty.exe"}, L"unins000.exe", L"", L"ticked"},
        {"a folder named after the program in other case", Text::ToUpper(word), Registered::Uninstaller,
         {L"<name>.exe", L"unins000.exe", L"Plugins\\render.dll"}, L"unins000.exe", L"", L"ticked"},
        {"the program's own files alone, named in other case", tools, Registered::Location,
         {L"backend.exe", L"unins000.exe", L"update.exe", L"engine.dll", L"Plugins\\render.dll", L"Plugins\\launcher.exe"},
         L"UNINS000.EXE", L"BACKEND.EXE", L"ticked"},
    };
    const RegLoc run = Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run");
    for (const Row& row : rows) {
        SCOPED_TRACE(row.row);
        const PlantedFolder folder(ProgramFilesFolder(row.folder));
        for (const auto& file : row.files) folder.Write(Named(file, word), "MZ");
        // Data kept elsewhere under the folder's own name, and startup values of what lies in it.
        const PlantedFolder namesake(ProgramDataFolder(std::wstring(LeftoverMatch::Leaf(folder.Path()))));
        namesake.Write(L"state.dat");
        std::vector<std::pair<std::wstring, std::unique_ptr<PlantedValue>>> starts;  // the file and the value starting it
        for (const auto& file : row.files) {
            if (!Text::IEndsWith(file, L".exe")) continue;
            const std::wstring path = folder / Named(file, word);
            starts.emplace_back(Named(file, word), std::make_unique<PlantedValue>(run, UniqueWord(L"Run"), L"\"" + path + L"\" /tray"));
        }

        const auto entry = EntryFor(row, word, folder);
        const ScanTarget target = ScanTarget::FromEntry(entry);
        ASSERT_EQ(target.InstallDirs.size(), 1u);
        const auto found = Scan(ScanMode::Moderate, {target});
        const Leftover* item = FindFolder(found, folder.Path());
        EXPECT_EQ(Verdict(item), row.verdict) << Listed(found);
        if (item) EXPECT_EQ(item->Reason, LeftoverReason::InstallFolder);
        // The folder it lies in is empty after the removal only when the folder itself is the program's.
        if (const size_t slash = row.folder.find(L'\\'); slash != std::wstring::npos) {
            const std::wstring parent = ProgramFilesFolder(row.folder.substr(0, slash));
            EXPECT_EQ(Verdict(FindFolder(found, parent)) == L"ticked", std::wstring_view(row.verdict) == L"ticked")
                << Listed(found);
        }
        if (std::wstring_view(row.verdict) == L"ticked") continue;

        // Not the program's alone: its name is no name of the program's, and only what the
        // entry starts or what is named after the program is found by where it lies.
        EXPECT_TRUE(NothingUnder(found, namesake.Path())) << Listed(found);
        for (const auto& [file, value] : starts) {
            const bool programs = Text::IEquals(file, Named(row.uninstaller, word)) || Text::IEquals(file, Named(row.icon, word)) ||
                                  file.starts_with(word);
            EXPECT_EQ(Verdict(FindValue(found, run, value->Name())), programs ? L"ticked" : L"not listed")
                << Text::ToUtf8(file) << "\n" << Listed(found);
        }
    }
}

// A folder of portable programs that a staying program also keeps its data in.
TEST(LeftoverScanInstallFolderOwners, AFolderHoldingAStayingProgramsDataIsNotTheProgramsAlone) {
    const std::wstring word = UniqueWord(L"Qz");
    const PlantedFolder folder(ProgramFilesFolder(UniqueWord(L"Kits")));
    folder.Write(L"uninst.exe", "MZ");
    folder.Write(word + L".exe", "MZ");
    const PlantedFolder elsewhere(ProgramFilesFolder(UniqueWord(L"Neigh")));
    const StayingProgram staying(std::wstring(LeftoverMatch::Leaf(elsewhere.Path())), elsewhere.Path());
    folder.Write(staying.Entry->DisplayName + L"\\profile.dat");

    auto entry = std::make_shared<ProgramEntry>();
    entry->DisplayName = word;
    entry->UninstallString = folder / L"uninst.exe";
    const auto found = Scan(ScanMode::Safe, {ScanTarget::FromEntry(entry)}, {staying.Entry});
    EXPECT_EQ(Verdict(FindFolder(found, folder.Path())), L"listed") << Listed(found);

    // Without that program's data in it, the folder holds nothing of anyone else's.
    Fixture::RemoveTree(folder / staying.Entry->DisplayName);
    const auto alone = Scan(ScanMode::Safe, {ScanTarget::FromEntry(entry)}, {staying.Entry});
    EXPECT_EQ(Verdict(FindFolder(alone, folder.Path())), L"ticked") << Listed(alone);
}

// One situation. In names and paths "<maker>" stands for the maker's word, "<word>" for a word
// of the program's own and "<staying>" for the name of a program that stays installed elsewhere.
struct Situation {
    const char* row;
    std::wstring name, publisher;
    std::wstring folder;  // below Program Files
    Registered by;
    std::vector<std::wstring> files;  // relative to the folder
    std::wstring uninstaller;         // relative to the folder; empty: Windows Installer's
    std::wstring staying;             // empty: none
    const wchar_t* verdict;           // of the install folder
    std::vector<std::wstring> startsOwn;  // the executables whose service, Run value and task are the program's
};

struct Words {
    std::wstring maker = UniqueWord(L"Mk"), word = UniqueWord(L"Wd"), staying = UniqueWord(L"St");

    [[nodiscard]] std::wstring operator()(std::wstring text) const {
        return Replaced(Replaced(Replaced(std::move(text), L"<maker>", maker), L"<word>", word), L"<staying>", staying);
    }
};

// A service, a Run value and a scheduled task that start one file.
struct Starters {
    Fixture::TempKey service;
    PlantedValue run;
    std::wstring task;  // its path below the Tasks folder

    Starters(const std::wstring& file, const PlantedFolder& tasks)
        : service(Machine(L"SYSTEM\\CurrentControlSet\\Services\\" + UniqueWord(L"Svc"))),
          run(Machine(L"SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Run"), UniqueWord(L"Run"),
              L"\"" + file + L"\" /background") {
        service.SetString({}, L"ImagePath", L"\"" + file + L"\" -service", REG_EXPAND_SZ);
        const std::wstring name = UniqueWord(L"Job");
        WriteTask(tasks / name, L"\"" + file + L"\"", L"--scheduled");
        task = L"\\" + std::wstring(LeftoverMatch::Leaf(tasks.Path())) + L"\\" + name;
    }

    void Expect(const std::vector<Leftover>& found, std::wstring_view verdict) const {
        const auto service = std::find_if(found.begin(), found.end(), [&](const Leftover& item) {
            return item.Kind == LeftoverKind::Service && Text::IEquals(item.ServiceName, this->service.Loc().Leaf());
        });
        EXPECT_EQ(Verdict(service == found.end() ? nullptr : &*service), verdict) << "service\n" << Listed(found);
        EXPECT_EQ(Verdict(FindValue(found, run.Key(), run.Name())), verdict) << "Run value\n" << Listed(found);
        EXPECT_EQ(Verdict(Find(found, LeftoverKind::Task, task)), verdict) << "task\n" << Listed(found);
    }
};

// A program's own install folder and what starts its files (a service, a Run value, a task),
// whatever the program is called: a name of two letters or of generic words, a program in its
// maker's folder beside the maker's other executables. And the refusals beside them: a folder
// that holds nothing of the program's but another executable, what a staying program keeps in
// the program's folder.
TEST(LeftoverScanInstallFolderOwners, TheProgramsOwnFolderAndWhatStartsItsFilesWhateverItsName) {
    const Situation rows[] = {
        // Named exactly as the program, however short or generic: its own.
        {"a two-letter name in its maker's folder", L"QV 2.4", L"<maker> Software Inc.", L"<maker>\\QV",
         Registered::Uninstaller, {L"QV.exe", L"QVService.exe", L"crashreport.exe", L"<maker>Update.exe", L"unins000.exe"},
         L"unins000.exe", L"", L"ticked",
         {L"QV.exe", L"QVService.exe", L"crashreport.exe", L"<maker>Update.exe", L"unins000.exe"}},
        {"a name of generic words in its maker's folder", L"Sync Manager", L"<maker>, Ltd.", L"<maker>\\Sync Manager",
         Registered::Location, {L"SyncManager.exe", L"smagent.exe", L"<maker>Helper.exe", L"uninst.exe"}, L"uninst.exe",
         L"", L"ticked", {L"SyncManager.exe", L"smagent.exe", L"<maker>Helper.exe", L"uninst.exe"}},
        {"a stop word with its version", L"Tools 3.1", L"<maker>", L"<maker>\\Tools 3.1", Registered::Location,
         {L"tools.exe", L"tsched.exe"}, L"", L"", L"ticked", {L"tools.exe", L"tsched.exe"}},
        // Beside its maker's executables, which are the family's and no other program's.
        {"in its maker's folder itself", L"<word> Notes", L"<maker> Inc.", L"<maker>", Registered::Location,
         {L"<word>.exe", L"<word>Sync.exe", L"<maker>Svc.exe", L"<maker>Crash.exe", L"unins000.exe"}, L"unins000.exe",
         L"", L"ticked", {L"<word>.exe", L"<word>Sync.exe", L"<maker>Svc.exe", L"<maker>Crash.exe", L"unins000.exe"}},
        // Beside another program's: the folder is not its alone, yet its own files are found.
        {"a two-letter name among portable programs", L"QV 2.4", L"", L"Kits<maker>", Registered::Location,
         {L"QV.exe", L"QVSync.exe", L"putty.exe", L"unins000.exe"}, L"unins000.exe", L"", L"listed",
         {L"QV.exe", L"QVSync.exe", L"unins000.exe"}},
        {"a short name beginning others' tools", L"PS 1.2", L"", L"Kits<maker>", Registered::Location,
         {L"PS.exe", L"PsExec.exe", L"pslist.exe", L"unins000.exe"}, L"unins000.exe", L"", L"listed",
         {L"PS.exe", L"unins000.exe"}},
        {"among portable programs, its uninstaller in a subfolder", L"QV 2.4", L"", L"Kits<maker>",
         Registered::Location, {L"putty.exe", L"bin\\engine.exe", L"Uninstall\\uninst.exe"}, L"Uninstall\\uninst.exe",
         L"", L"listed", {L"Uninstall\\uninst.exe"}},
        // A staying program's things in a folder named after the removed program.
        {"its name's folder holding a staying program's executable", L"QV 2.4", L"", L"<maker>\\QV",
         Registered::Uninstaller, {L"QV.exe", L"<staying>.exe", L"unins000.exe"}, L"unins000.exe", L"<staying>",
         L"listed", {L"QV.exe", L"unins000.exe"}},
        {"its name's folder holding a staying program's data", L"Sync Manager", L"", L"<maker>\\Sync Manager",
         Registered::Location, {L"SyncManager.exe", L"uninst.exe", L"<staying>\\profile.dat"}, L"uninst.exe",
         L"<staying>", L"listed", {L"SyncManager.exe", L"uninst.exe"}},
        {"its maker's folder holding a staying sibling named after the maker", L"QV 2.4", L"<maker>", L"<maker>",
         Registered::Location, {L"QV.exe", L"<maker>Sync.exe", L"unins000.exe"}, L"unins000.exe", L"<maker> Sync",
         L"listed", {L"QV.exe", L"unins000.exe"}},
        {"its maker's folder holding an executable of the maker while a sibling stays", L"QV 2.4", L"<maker>",
         L"<maker>", Registered::Location, {L"QV.exe", L"<maker>SyncClient.exe", L"unins000.exe"}, L"unins000.exe",
         L"<maker> Sync", L"listed", {L"QV.exe", L"unins000.exe"}},
        // A registered folder holding nothing of the program's but executables of any name.
        {"a folder holding a two-letter executable", L"<word> Viewer", L"", L"Kits<maker>", Registered::Location,
         {L"xx.exe", L"notes.txt"}, L"", L"", L"listed", {}},
        {"a folder holding a generically named executable", L"<word> Viewer", L"", L"Kits<maker>", Registered::Location,
         {L"launcher.exe"}, L"", L"", L"listed", {}},
    };
    const PlantedFolder tasks(PathUtil::System32() + L"\\Tasks\\" + UniqueWord(L"Tasks"));
    for (const Situation& row : rows) {
        SCOPED_TRACE(row.row);
        const Words words;
        // The maker's folder holds more than this program.
        const PlantedFolder maker(ProgramFilesFolder(words.maker));
        maker.Write(L"license.txt");
        const PlantedFolder folder(ProgramFilesFolder(words(row.folder)));
        for (const auto& file : row.files) folder.Write(words(file), "MZ");
        const PlantedFolder stayingFolder(ProgramFilesFolder(UniqueWord(L"Else")));
        std::vector<std::shared_ptr<ProgramEntry>> stayingEntries;
        std::unique_ptr<StayingProgram> staying;
        if (!row.staying.empty()) {
            staying = std::make_unique<StayingProgram>(words(row.staying), stayingFolder.Path());
            stayingEntries.push_back(staying->Entry);
        }
        std::vector<std::pair<std::wstring, std::unique_ptr<Starters>>> starters;
        for (const auto& file : row.files) {
            if (!Text::IEndsWith(file, L".exe")) continue;
            starters.emplace_back(words(file), std::make_unique<Starters>(folder / words(file), tasks));
        }

        auto entry = std::make_shared<ProgramEntry>();
        entry->DisplayName = words(row.name);
        entry->Publisher = words(row.publisher);
        entry->UninstallString = row.uninstaller.empty() ? L"MsiExec.exe /X" + NewGuid()
                                                         : L"\"" + (folder / words(row.uninstaller)) + L"\"";
        if (row.by == Registered::Location) entry->InstallLocation = folder.Path();
        const ScanTarget target = ScanTarget::FromEntry(entry);
        ASSERT_EQ(target.InstallDirs.size(), 1u);

        const auto found = Scan(ScanMode::Moderate, {target}, {stayingEntries.begin(), stayingEntries.end()});
        const Leftover* item = FindFolder(found, folder.Path());
        EXPECT_EQ(Verdict(item), row.verdict) << Listed(found);
        if (item) EXPECT_EQ(item->Reason, LeftoverReason::InstallFolder);
        for (const auto& [file, starter] : starters) {
            SCOPED_TRACE(Text::ToUtf8(file));
            const bool own = std::any_of(row.startsOwn.begin(), row.startsOwn.end(),
                                         [&](const std::wstring& o) { return Text::IEquals(words(o), file); });
            starter->Expect(found, own ? L"ticked" : L"not listed");
        }
    }
}

}  // namespace
}  // namespace Vantorel::Core
