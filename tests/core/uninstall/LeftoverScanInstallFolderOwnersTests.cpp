// Install folders that a registration names or that its uninstaller lies in, but that are not
// the program's alone: a folder of tools or portable programs that people install into. Such a
// folder is listed unticked and only what the program's entry starts counts as the program's;
// a folder named after the program, or holding nothing of anyone else's, stays ticked.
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

std::wstring Named(std::wstring text, const std::wstring& word) {
    for (size_t at = text.find(L"<name>"); at != std::wstring::npos; at = text.find(L"<name>"))
        text.replace(at, 6, word);
    return text;
}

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

}  // namespace
}  // namespace Vantorel::Core
