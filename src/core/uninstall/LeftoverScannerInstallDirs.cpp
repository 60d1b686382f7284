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
    bool alone = !OthersKeepDataUnder(folder);
    std::vector<FolderWalk::Entry> inner;
    for (const auto& entry : entries) {
        const std::wstring path = PathUtil::Combine(folder, entry.Name);
        if (!entry.IsFolder()) {
            if (IsProgramsFile(path, entry.Name, referred)) ownFiles.push_back(path);
            else if (IsOtherProgramsFile(path, entry.Name, referred)) alone = false;
            continue;
        }
        // Another program kept in a folder of its own in there: its executables tell.
        if (entry.IsLink() || !FolderWalk::List(path, inner)) continue;
        for (const auto& file : inner) {
            if (!file.IsFolder() && IsOtherProgramsFile(PathUtil::Combine(path, file.Name), file.Name, referred))
                alone = false;
        }
    }
    return alone;
}

bool LeftoverScanner::IsProgramsFile(const std::wstring& path, std::wstring_view fileName,
                                     const std::vector<std::wstring>& referred) const {
    return Holds(referred, path) || LeftoverMatch::Carries(Stem(fileName), programWords_);
}

// An executable that the registration does not start and that is named, neither after the
// program nor by generic words ("launcher.exe", "update.exe") nor as an uninstaller, after
// something else.
bool LeftoverScanner::IsOtherProgramsFile(const std::wstring& path, std::wstring_view fileName,
                                          const std::vector<std::wstring>& referred) const {
    if (!IsExecutable(fileName) || IsProgramsFile(path, fileName, referred)) return false;
    return !PathUtil::Key(fileName).starts_with(L"unins") && !LeftoverMatch::DistinctWords(Stem(fileName)).empty();
}

}  // namespace Vantorel::Core
