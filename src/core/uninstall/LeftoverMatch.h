#pragma once
// How the leftover scanner decides that a name or a stored path belongs to the program being
// removed: the name keys of a program and of its vendor, and the two tests NameMatch and
// PathHit over one target's prepared key sets. No Windows header: the rules are checked
// natively under the sanitizers.

#include "core/uninstall/ScanMode.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace Vantorel::Core {

using KeySet = std::unordered_set<std::wstring>;

class LeftoverMatch {
public:
    // ---- name keys (a name key is PathUtil::Key of a text) ----
    // Words that are never name keys, and words that are never vendor keys.
    [[nodiscard]] static const KeySet& StopWords();
    [[nodiscard]] static const KeySet& GenericVendors();

    // The display name without bracketed parts, architecture words and version.
    [[nodiscard]] static std::wstring CleanName(std::wstring_view name);
    // The strong keys of a program; its weak keys are added to `weak`.
    [[nodiscard]] static KeySet StrongKeys(std::wstring_view name, std::wstring_view uninstallKeyName,
                                           const std::vector<std::wstring>& folders, KeySet& weak);
    // Adds `key` when it has at least minLength characters, is not a stop word and has at least
    // three letters besides its digits ("v2" or "2024" never name a program on their own; a stop
    // word with its version, "python312", does).
    static void AddKey(KeySet& set, const std::wstring& key, size_t minLength);
    // The name keys of a program's whole name, without and with its version, however short or
    // generic ("XY 2.0 (x64)": xy, xy20).
    [[nodiscard]] static std::vector<std::wstring> WholeNameKeys(std::wstring_view name);
    // The words of a publisher that tell its maker apart ("Fabrikam Software, Inc.": fabrikam).
    [[nodiscard]] static std::vector<std::wstring> MakerWords(std::wstring_view publisher);
    // The vendor key of a publisher ("Acme Software Inc." → "acme"); empty for none.
    [[nodiscard]] static std::wstring PublisherKey(std::wstring_view publisher);
    [[nodiscard]] static bool IsVendorFolderName(std::wstring_view key);
    // Words that name a kind of program rather than one program ("launcher", "manager",
    // "tools"): many vendors' programs and folders are called by them.
    [[nodiscard]] static const KeySet& GenericWords();
    // Whether a name key is made of generic words alone, with digits and joining words between
    // them ("launcher", "gamelauncher2", "launcherforwindows"): a folder or key of that name
    // may be any vendor's, so the name alone never shows that it is the program's.
    [[nodiscard]] static bool IsGenericKey(std::wstring_view key);
    // The name keys of the words that tell a program apart: each run of letters and digits of
    // its name, and the parts of a run written in camel case ("FooViewer": fooviewer, foo,
    // viewer), without generic words, numbers and words shorter than three characters.
    [[nodiscard]] static std::vector<std::wstring> DistinctWords(std::wstring_view name);
    // Whether a name (a folder's, a file's) carries one of those words: a word of four or more
    // characters anywhere in its name key, a shorter one as one of its own words or at its start.
    [[nodiscard]] static bool Carries(std::wstring_view name, const std::vector<std::wstring>& words);
    // Whether a folder or key named `child`, lying in one named `parent`, is named after a
    // program whose name keys are `names`: by its own name, or by its name joined to its
    // parent's ("Fabrikam\Sync" holds Fabrikam Sync's data).
    [[nodiscard]] static bool NamedAfterOneOf(const KeySet& names, std::wstring_view parent, std::wstring_view child);
    // The last segment of a path or key path.
    [[nodiscard]] static std::wstring_view Leaf(std::wstring_view path) noexcept;

    // ---- one target's key sets, filled by the scanner before it searches ----
    ScanMode Mode = ScanMode::Safe;
    KeySet Strong;   // a name equal to one of these is named after the program
    KeySet Weak;     // a name equal to one of these is similar
    KeySet Vendors;  // names of folders and keys that may hold the program beside others
    KeySet ExeNames;
    const KeySet* OtherKeys = nullptr;   // strong keys of every other installed program
    const KeySet* OtherNames = nullptr;  // their strong and weak keys: what else their names may be

    // The target's normalised install folders and path fragments, and the install folders of
    // every other installed program (kept by the caller for as long as this object is used).
    void SetPaths(std::vector<std::wstring> targetDirs, std::vector<std::wstring> markers,
                  const std::vector<std::wstring>* otherDirs);
    [[nodiscard]] const std::vector<std::wstring>& TargetDirs() const noexcept { return targetDirs_; }
    [[nodiscard]] const std::vector<std::wstring>& Markers() const noexcept { return markers_; }

    // 2 named after the program, 1 similar, 0 neither. In Advanced mode a name that begins with
    // a strong key is similar, unless it begins with a longer name of another installed program.
    [[nodiscard]] int NameMatch(std::wstring_view name) const;
    // Whether a text whose environment references are already expanded points into the
    // program: one of its folders followed by a separator, a quote, a list separator or the
    // end, or one of its path fragments; never where the text lies inside another installed
    // program's folder.
    [[nodiscard]] bool PathHitExpanded(std::wstring_view text) const;

private:
    [[nodiscard]] bool InsideOtherFolder(std::wstring_view upperText, size_t position) const;

    std::vector<std::wstring> targetDirs_, markers_;
    // Upper-cased once, so that one upper-casing of each tested text replaces a
    // case-insensitive search per folder.
    std::vector<std::wstring> upperDirs_, upperMarkers_, upperOtherDirs_;
};

}  // namespace Vantorel::Core
