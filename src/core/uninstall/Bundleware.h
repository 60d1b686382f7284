#pragma once
// Software that installers bring along: the built-in table of families, the tag the inventory
// gives each program, and the search of the machine for the families' programs and remnants.

#include "core/uninstall/BundleSignature.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Vantorel::Core {

// One family found on the machine: its installed programs and what else shows it was there.
struct BundleHit {
    const BundleSignature* Signature = nullptr;
    std::vector<std::shared_ptr<ProgramEntry>> Entries;  // in the order of the list searched
    std::vector<std::wstring> Evidence;  // in the order found; folder, key and service texts once each
    bool Selected = false;               // ticked for removal
};

class Bundleware {
public:
    // The families in matching order: the first that matches a program is its family.
    [[nodiscard]] static const std::vector<BundleSignature>& Signatures();
    [[nodiscard]] static const BundleSignature* Match(const ProgramEntry& entry);
    [[nodiscard]] static const BundleSignature* Match(std::wstring_view displayName, std::wstring_view publisher);

    // Every service key with its "ImagePath" value as written (nothing when it has none).
    [[nodiscard]] static std::vector<std::pair<std::wstring, std::optional<std::wstring>>> ServicesWithImages();
    // The families whose programs are in `entries` or whose folders, keys or services exist,
    // by category and then by name.
    [[nodiscard]] static std::vector<BundleHit> Detect(const std::vector<std::shared_ptr<ProgramEntry>>& entries);
    // The scan targets that remove a hit: one per installed program; for remnants alone, one
    // target named after the family. `installed`, when given, are all installed programs:
    // those outside the hit stay, and a family member among them keeps the family's shared
    // traces out of the targets.
    [[nodiscard]] static std::vector<ScanTarget> Targets(const BundleHit& hit);
    [[nodiscard]] static std::vector<ScanTarget> Targets(const BundleHit& hit,
                                                         const std::vector<std::shared_ptr<ProgramEntry>>& installed);
    // The step ScanTarget::FromEntry takes to apply a row's signature, with the family rule of
    // ApplyTo: `staying` are the installed programs that are not being removed.
    [[nodiscard]] static std::function<void(const BundleSignature&, ScanTarget&)> ApplyStep(
        std::vector<std::shared_ptr<ProgramEntry>> staying);

    // Before the selected families are removed their running programs are closed, those of
    // programs that stay installed never:
    // - the folders of the installed programs that no selected family takes: their install
    //   folders as the inventory finds them (ProgramInventory::InstallDirs) and the folder
    //   their icon comes from;
    [[nodiscard]] static std::vector<std::wstring> StayingFolders(
        const std::vector<BundleHit>& selected, const std::vector<std::shared_ptr<ProgramEntry>>& installed);
    // - the families' path fragments that may close processes: each once, none that also names
    //   one of those folders;
    [[nodiscard]] static std::vector<std::wstring> ProcessFragments(const std::vector<BundleHit>& selected,
                                                                    const std::vector<std::wstring>& stayingFolders);
    // - and the closing itself: every process whose path holds one of those fragments, none
    //   under those folders. "name (pid)" per process ended.
    static std::vector<std::wstring> CloseProcesses(const std::vector<BundleHit>& selected,
                                                    const std::vector<std::shared_ptr<ProgramEntry>>& installed);

    // An address the program may hand to the browser: https, a plain host name, nothing that
    // could be read as a file, a command or a second argument.
    [[nodiscard]] static bool IsWebAddress(std::wstring_view address);
    // Opens the family's removal-tool page in the browser with the desktop user's normal
    // rights; nothing is downloaded or run from it here. False when it has none, it was
    // refused or the desktop could not open it.
    static bool OpenRemovalTool(const BundleSignature& signature);
};

}  // namespace Vantorel::Core
