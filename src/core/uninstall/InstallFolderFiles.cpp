#include "core/uninstall/InstallFolderFiles.h"

#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/support/Unicode.h"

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
// Below this length a name followed by a capital begins another word only where it is written
// as the program writes it: "QQProtect" is QQ's, "PsExec" and "PsList" are not PS's.
constexpr size_t kShortestNameBeforeACapital = 3;

bool IsLetterOrDigit(wchar_t c) {
    const auto cp = static_cast<char32_t>(c);
    return Unicode::IsLetter(cp) || Unicode::IsDecimalDigit(cp);
}

// The letters and digits of a text as written: the characters whose lower case PathUtil::Key keeps.
std::wstring Letters(std::wstring_view text) {
    std::wstring letters;
    for (wchar_t c : text)
        if (IsLetterOrDigit(c)) letters.push_back(c);
    return letters;
}

}  // namespace

// Whether `stem`, whose key begins with `whole`, goes on after it with a new word: a digit or a
// separator ("QV_Tray", "qv64"), or a capital ("SyncManagerService"; after a short name only
// where the stem writes it as the program does). A lower-case letter goes on with the same word
// ("google" is not Go's, "updater" not Update's).
bool InstallFolderFiles::NewWordAfter(std::wstring_view stem, const std::wstring& whole) const {
    size_t letters = 0, at = 0;
    for (; at < stem.size() && letters < whole.size(); ++at)
        if (IsLetterOrDigit(stem[at])) ++letters;
    if (at == stem.size()) return true;
    const auto next = static_cast<char32_t>(stem[at]);
    if (!Unicode::IsLetter(next)) return true;
    if (Unicode::SimpleLower(next) == next) return false;
    if (whole.size() >= kShortestNameBeforeACapital) return true;
    const std::wstring written = Letters(stem.substr(0, at));
    return std::find(shortSpellings_.begin(), shortSpellings_.end(), written) != shortSpellings_.end();
}

InstallFolderFiles::InstallFolderFiles(std::wstring_view name, const std::vector<std::wstring>& extraNames,
                                       std::wstring_view publisher, const KeySet* stayingNames,
                                       const KeySet& stayingMakers)
    : makerWords_(LeftoverMatch::MakerWords(publisher)), stayingNames_(stayingNames) {
    auto addNames = [this](std::wstring_view names) {
        AddNew(words_, LeftoverMatch::DistinctWords(names));
        const std::wstring written = Letters(names), key = PathUtil::Key(names);
        for (auto& whole : LeftoverMatch::WholeNameKeys(names)) {
            // Key lowers each letter in place, so the same span of the written letters spells it.
            if (const size_t at = key.find(whole); whole.size() < kShortestNameBeforeACapital && at != std::wstring::npos)
                AddNew(shortSpellings_, {written.substr(at, whole.size())});
            AddNew(wholeNames_, {std::move(whole)});
        }
    };
    addNames(name);
    for (const auto& extra : extraNames) addNames(extra);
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
    // "XY_Tray" and "LauncherHelper" are XY's and Launcher's; "GameLauncher" is not Launcher's.
    return std::any_of(wholeNames_.begin(), wholeNames_.end(), [&](const std::wstring& whole) {
        return key == whole || (whole.size() >= kShortestNameBeginning && key.starts_with(whole) &&
                                NewWordAfter(stem, whole));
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
