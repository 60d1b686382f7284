#include "core/uninstall/InstallFolderFiles.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"

#include <algorithm>

namespace Vantorel::Core {
namespace {

void AddNew(std::vector<std::wstring>& to, std::vector<std::wstring> words) {
    for (auto& word : words)
        if (std::find(to.begin(), to.end(), word) == to.end()) to.push_back(std::move(word));
}

std::wstring_view Stem(std::wstring_view fileName) {
    const size_t dot = fileName.rfind(L'.');
    return dot == std::wstring_view::npos || dot == 0 ? fileName : fileName.substr(0, dot);
}

// A whole name of one letter ("R") begins too many names to tell anything by a file's start.
constexpr size_t kShortestNameBeginning = 2;

}  // namespace

InstallFolderFiles::InstallFolderFiles(std::wstring_view name, const std::vector<std::wstring>& extraNames,
                                       std::wstring_view publisher, const KeySet* stayingNames,
                                       const KeySet& stayingMakers)
    : makerWords_(LeftoverMatch::MakerWords(publisher)), stayingNames_(stayingNames) {
    AddNew(words_, LeftoverMatch::DistinctWords(name));
    AddNew(wholeNames_, LeftoverMatch::WholeNameKeys(name));
    for (const auto& extra : extraNames) {
        AddNew(words_, LeftoverMatch::DistinctWords(extra));
        AddNew(wholeNames_, LeftoverMatch::WholeNameKeys(extra));
    }
    auto carryMaker = [&](const std::wstring& key) { return LeftoverMatch::Carries(key, makerWords_); };
    makerStays_ = std::any_of(stayingMakers.begin(), stayingMakers.end(), carryMaker) ||
                  (stayingNames && std::any_of(stayingNames->begin(), stayingNames->end(), carryMaker));
}

bool InstallFolderFiles::NamesFolder(std::wstring_view folderName) const {
    if (LeftoverMatch::Carries(folderName, words_)) return true;
    const std::wstring key = PathUtil::Key(folderName);
    return std::find(wholeNames_.begin(), wholeNames_.end(), key) != wholeNames_.end();
}

bool InstallFolderFiles::NamedAfterProgram(std::wstring_view stem) const {
    if (LeftoverMatch::Carries(stem, words_)) return true;
    const std::wstring key = PathUtil::Key(stem);
    // "XYTray" and "LauncherHelper" are XY's and Launcher's; "GameLauncher" is not Launcher's.
    return std::any_of(wholeNames_.begin(), wholeNames_.end(), [&](const std::wstring& whole) {
        return key == whole || (whole.size() >= kShortestNameBeginning && key.starts_with(whole));
    });
}

InstallFolderFiles::Owner InstallFolderFiles::OwnerOf(std::wstring_view fileName, bool startedByRegistration) const {
    if (startedByRegistration) return Owner::Program;
    const std::wstring_view stem = Stem(fileName);
    const std::wstring key = PathUtil::Key(stem);
    const bool executable = Text::IEndsWith(fileName, L".exe");
    // A staying program's own name says more than a word the removed program shares with it:
    // "FabrikamSync.exe" is Fabrikam Sync's when Fabrikam goes and Fabrikam Sync stays.
    if (stayingNames_ && stayingNames_->contains(key) && !LeftoverMatch::IsGenericKey(key)) return Owner::Staying;
    if (NamedAfterProgram(stem)) return Owner::Program;
    if (!executable || key.starts_with(L"unins")) return Owner::Unknown;
    if (LeftoverMatch::Carries(stem, makerWords_)) return makerStays_ ? Owner::Other : Owner::Maker;
    return LeftoverMatch::DistinctWords(stem).empty() ? Owner::Unnamed : Owner::Other;
}

}  // namespace Vantorel::Core
