#pragma once
// Whose the files in an install folder are, told by their names and by what the program's
// registration starts. A folder that a registration names is not always the program's alone:
// people install into D:\Tools or into a maker's folder that holds its other programs, and the
// scanner proposes an install folder for deletion whole only when nothing in it is plainly
// someone else's. No Windows header: the rules are checked natively under the sanitizers.

#include "core/uninstall/LeftoverMatch.h"

#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

class InstallFolderFiles {
public:
    enum class Owner {
        Program,  // started by its registration or named after it
        Maker,    // an executable named after the program's maker while no other program of
                  // that maker stays: the family's
        Staying,  // a file named after a program that stays installed
        Other,    // an executable named after something else: another program's
        Unnamed,  // an executable named by generic words alone or too short to name anything
        Unknown,  // not an executable, or an uninstaller: tells nothing of whose the folder is
    };

    // The program's display name, its further names and its publisher. `stayingNames` are the
    // name keys of the programs that stay installed (kept by the caller for as long as this
    // object is used; none when null), `stayingMakers` the vendor keys of their makers.
    InstallFolderFiles(std::wstring_view name, const std::vector<std::wstring>& extraNames,
                       std::wstring_view publisher, const KeySet* stayingNames, const KeySet& stayingMakers);

    // Whether a folder of this name is named after the program: it carries a word that tells
    // the program apart, or it is the program's whole name, with or without its version,
    // however short or generic that name is.
    [[nodiscard]] bool NamesFolder(std::wstring_view folderName) const;
    // Whose a file of this name is; `startedByRegistration` when the program's registration
    // starts it (its uninstaller, its icon).
    [[nodiscard]] Owner OwnerOf(std::wstring_view fileName, bool startedByRegistration) const;

private:
    [[nodiscard]] bool NamedAfterProgram(std::wstring_view stem) const;
    [[nodiscard]] bool NewWordAfter(std::wstring_view stem, const std::wstring& whole) const;

    std::vector<std::wstring> words_;       // the words that tell the program apart
    std::vector<std::wstring> wholeNames_;  // the keys of its whole names
    std::vector<std::wstring> shortSpellings_;  // its whole names of two letters as it writes them ("QV")
    std::vector<std::wstring> makerWords_;
    const KeySet* stayingNames_;
    // Another program of the same maker stays: an executable named after the maker may be its.
    bool makerStays_ = false;
};

}  // namespace Vantorel::Core
