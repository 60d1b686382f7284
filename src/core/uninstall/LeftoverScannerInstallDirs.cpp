// Whose an install folder is. A folder that the registration names or that its uninstaller
// lies in is not always the program's alone: people install into D:\Tools or a folder of
// portable programs. Such a folder is the program's when it is named after the program and no
// staying program keeps something inside, or when nothing in it is plainly another program's;
// otherwise it is listed unticked and only the program's own files in it count as the program's.
#include "core/uninstall/LeftoverScanner.h"

#include "core/base/PathUtil.h"
#include "core/files/FolderWalk.h"
#include "core/safety/Safety.h"
#include "core/uninstall/CommandTargets.h"
#include "core/uninstall/InstallFolderFiles.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

using Owner = InstallFolderFiles::Owner;

bool Holds(const std::vector<std::wstring>& paths, std::wstring_view path) {
    return std::any_of(paths.begin(), paths.end(), [&](const std::wstring& p) { return Text::IEquals(p, path); });
}

// The files that the registration itself starts: its uninstallers, its change command and its icon.
std::vector<std::wstring> ReferredFiles(const ProgramEntry& entry) {
    std::vector<std::wstring> files;
    for (const std::wstring* text : {&entry.UninstallString, &entry.QuietUninstallString, &entry.ModifyPath,
                                     &entry.DisplayIcon}) {
        if (Text::IsBlank(*text)) continue;
        auto file = PathUtil::Normalize(CommandTargets::ProgramOf(PathUtil::Expand(*text, entry.Is64())));
        if (file && !Holds(files, *file)) files.push_back(PathUtil::LongForm(*file));
    }
    return files;
}

// How deep below an install folder another program kept in a folder of its own is looked for
// (D:\Tools\Sysinternals\procexp.exe, D:\Tools\Portable\Foo\foo.exe).
constexpr int kFolderLevelsSearched = 2;

// What an install folder holds, directly and in its subfolders down to kFolderLevelsSearched.
struct FolderContents {
    // The program's files directly in it, and those deeper that its registration starts.
    std::vector<std::wstring> ownFiles;
    bool others = false;   // another program's executable
    bool staying = false;  // a file of a staying program
    bool unnamed = false;  // an executable named after nothing
};

// False when the folder cannot be listed.
bool Survey(const std::wstring& folder, const InstallFolderFiles& files, const std::vector<std::wstring>& referred,
            int levels, FolderContents& contents) {
    std::vector<FolderWalk::Entry> entries;
    if (!FolderWalk::List(folder, entries)) return false;
    const bool top = levels == kFolderLevelsSearched;
    for (const auto& entry : entries) {
        const std::wstring path = PathUtil::Combine(folder, entry.Name);
        if (entry.IsFolder()) {
            if (levels > 0 && !entry.IsLink()) Survey(path, files, referred, levels - 1, contents);
            continue;
        }
        const bool started = Holds(referred, path);
        switch (files.OwnerOf(entry.Name, started)) {
            case Owner::Program:
                if (top || started) contents.ownFiles.push_back(path);
                break;
            case Owner::Staying: contents.staying = true; break;
            case Owner::Other: contents.others = true; break;
            case Owner::Unnamed: contents.unnamed = true; break;
            case Owner::Maker:
            case Owner::Unknown: break;
        }
    }
    return true;
}

}  // namespace

void LeftoverScanner::SortInstallDirs(const ScanTarget& target, std::vector<std::wstring>& pathsOfProgram) {
    ownDirs_.clear();
    sharedDirs_.clear();
    mixedDirs_.clear();
    const InstallFolderFiles files(target.Name, target.ExtraNames, target.Publisher, &otherNames_, otherVendors_);
    const std::vector<std::wstring> referred = target.Entry ? ReferredFiles(*target.Entry) : std::vector<std::wstring>();

    std::vector<std::wstring> seen;
    for (const auto& dir : target.InstallDirs) {
        auto normal = PathUtil::Normalize(dir);
        if (normal) normal = PathUtil::LongForm(*normal);
        if (!normal || std::find(seen.begin(), seen.end(), *normal) != seen.end()) continue;
        seen.push_back(*normal);
        // A folder the guard protects (Program Files itself, a profile) is never a program's root.
        if (Safety::CheckPath(*normal)) continue;
        if (BelongsToOther(*normal)) {
            sharedDirs_.push_back(*normal);
            pathsOfProgram.push_back(std::move(*normal));
            continue;
        }
        std::vector<std::wstring> ownFiles;
        if (IsProgramsAlone(*normal, files, target.Entry ? &referred : nullptr, ownFiles)) {
            ownDirs_.push_back(*normal);
            pathsOfProgram.push_back(std::move(*normal));
            continue;
        }
        mixedDirs_.push_back(std::move(*normal));
        for (auto& file : ownFiles)
            if (!Holds(pathsOfProgram, file)) pathsOfProgram.push_back(std::move(file));
    }
}

bool LeftoverScanner::IsProgramsAlone(const std::wstring& folder, const InstallFolderFiles& files,
                                      const std::vector<std::wstring>* referred,
                                      std::vector<std::wstring>& ownFiles) const {
    static const std::vector<std::wstring> none;
    FolderContents contents;
    const bool listed = Survey(folder, files, referred ? *referred : none, kFolderLevelsSearched, contents);
    ownFiles = std::move(contents.ownFiles);
    // Named after the program, however short or generic its name: its own, unless a program
    // that stays keeps something inside.
    if (files.NamesFolder(LeftoverMatch::Leaf(folder))) return !contents.staying && !OthersNamedDataUnder(folder);
    // A folder the uninstaller took away holds nothing of anyone's; one that cannot be read
    // may hold anything.
    if (!listed) return !PathUtil::FolderExists(folder);
    if (contents.others || contents.staying || OthersKeepDataUnder(folder)) return false;
    // Executables named after nothing ("xx.exe", "launcher.exe") may be anyone's: beside the
    // program's own files they are its parts, in a registered folder without any they are not.
    // A folder that a person or a signature names for a program without registration is theirs
    // to say.
    return !referred || !contents.unnamed || !ownFiles.empty();
}

}  // namespace Vantorel::Core
