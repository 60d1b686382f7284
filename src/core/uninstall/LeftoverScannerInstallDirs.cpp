// Whose an install folder is. A folder that the registration names or that its uninstaller
// lies in is not always the program's alone: people install into D:\Tools or a folder of
// portable programs. Such a folder is the program's only when its name carries the program's
// name or nothing in it is plainly another program's; otherwise it is listed unticked and
// only the program's own files in it count as the program's.
#include "core/uninstall/LeftoverScanner.h"

#include "core/base/PathUtil.h"
#include "core/files/FolderWalk.h"
#include "core/safety/Safety.h"
#include "core/uninstall/CommandTargets.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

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

std::wstring_view Stem(std::wstring_view fileName) {
    const size_t dot = fileName.rfind(L'.');
    return dot == std::wstring_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

bool IsExecutable(std::wstring_view fileName) { return Text::IEndsWith(fileName, L".exe"); }

// Which files in an install folder are the program's: those its registration starts and those
// named after it.
struct FilesOfProgram {
    const std::vector<std::wstring>& Words;     // the program's distinct words
    const std::vector<std::wstring>& Referred;  // the files its registration starts

    [[nodiscard]] bool Own(const std::wstring& path, std::wstring_view fileName) const {
        return Holds(Referred, path) || LeftoverMatch::Carries(Stem(fileName), Words);
    }
    // An executable that is not the program's and is named after something else: neither by
    // generic words alone ("launcher.exe", "update.exe") nor as an uninstaller.
    [[nodiscard]] bool Others(const std::wstring& path, std::wstring_view fileName) const {
        if (!IsExecutable(fileName) || Own(path, fileName)) return false;
        return !PathUtil::Key(fileName).starts_with(L"unins") && !LeftoverMatch::DistinctWords(Stem(fileName)).empty();
    }
};

// How deep below an install folder another program kept in a folder of its own is looked for
// (D:\Tools\Sysinternals\procexp.exe, D:\Tools\Portable\Foo\foo.exe).
constexpr int kFolderLevelsSearched = 2;

// Whether a folder, or one of its subfolders `levels` deep, holds another program's executable.
bool OtherProgramIn(const std::wstring& folder, const FilesOfProgram& files, int levels) {
    std::vector<FolderWalk::Entry> entries;
    if (!FolderWalk::List(folder, entries)) return false;
    return std::any_of(entries.begin(), entries.end(), [&](const FolderWalk::Entry& entry) {
        const std::wstring path = PathUtil::Combine(folder, entry.Name);
        if (!entry.IsFolder()) return files.Others(path, entry.Name);
        return levels > 1 && !entry.IsLink() && OtherProgramIn(path, files, levels - 1);
    });
}

}  // namespace

void LeftoverScanner::SortInstallDirs(const ScanTarget& target, std::vector<std::wstring>& pathsOfProgram) {
    ownDirs_.clear();
    sharedDirs_.clear();
    mixedDirs_.clear();
    programWords_.clear();
    auto addWords = [&](std::wstring_view name) {
        for (auto& word : LeftoverMatch::DistinctWords(name))
            if (std::find(programWords_.begin(), programWords_.end(), word) == programWords_.end())
                programWords_.push_back(std::move(word));
    };
    addWords(target.Name);
    for (const auto& name : target.ExtraNames) addWords(name);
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
        if (IsProgramsAlone(*normal, referred, ownFiles)) {
            ownDirs_.push_back(*normal);
            pathsOfProgram.push_back(std::move(*normal));
            continue;
        }
        mixedDirs_.push_back(std::move(*normal));
        for (auto& file : ownFiles)
            if (!Holds(pathsOfProgram, file)) pathsOfProgram.push_back(std::move(file));
    }
}

bool LeftoverScanner::IsProgramsAlone(const std::wstring& folder, const std::vector<std::wstring>& referred,
                                      std::vector<std::wstring>& ownFiles) const {
    if (LeftoverMatch::Carries(LeftoverMatch::Leaf(folder), programWords_)) return true;
    std::vector<FolderWalk::Entry> entries;
    // A folder the uninstaller took away holds nothing of anyone's; one that cannot be read
    // may hold anything.
    if (!FolderWalk::List(folder, entries)) return !PathUtil::FolderExists(folder);
    const FilesOfProgram files{programWords_, referred};
    bool alone = !OthersKeepDataUnder(folder);
    for (const auto& entry : entries) {
        const std::wstring path = PathUtil::Combine(folder, entry.Name);
        if (entry.IsFolder()) {
            if (!entry.IsLink() && OtherProgramIn(path, files, kFolderLevelsSearched)) alone = false;
        } else if (files.Own(path, entry.Name)) {
            ownFiles.push_back(path);
        } else if (files.Others(path, entry.Name)) {
            alone = false;
        }
    }
    return alone;
}

}  // namespace Vantorel::Core
