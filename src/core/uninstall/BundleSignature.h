#pragma once
// A family of software that installers commonly bring along (trial antivirus, PC optimizers,
// toolbars, extra browsers): how to recognise its programs by name and publisher, and where its
// traces are, for the leftover scanner. The table lives in Bundleware.

#include "core/support/Regex.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

struct ProgramEntry;
class ScanTarget;

enum class BundleCategory : int32_t {
    Antivirus = 0,
    Optimizer = 1,
    Adware = 2,
    Browser = 3,
};

class BundleSignature {
public:
    // Both patterns are case-insensitive and Unicode-aware (Vietnamese and CJK names).
    BundleSignature(std::wstring id, std::wstring name, BundleCategory category, std::wstring_view namePattern,
                    std::wstring_view publisherPattern = {});

    std::wstring Id;    // unique in the table; groups hits
    std::wstring Name;  // the family's display name: card title, scan target and wizard title
    Regex NamePattern;
    std::optional<Regex> PublisherPattern;
    std::vector<std::wstring> PathMarkers;   // path fragments, matched as case-insensitive substrings
    std::vector<std::wstring> Folders;       // with %NAME% environment references
    std::vector<std::wstring> RegistryKeys;  // "HKLM\..." or "HKCU\..." (the running account's hive)
    std::vector<std::wstring> Services;
    std::vector<std::wstring> Names;  // further names whose name keys count as strong keys
    std::wstring RemovalToolUrl;      // the vendor's page for its removal tool; empty when it has none
    BundleCategory Category;
    bool LegitButBundled = false;  // legitimate software, often installed along: not preselected

    // The name pattern on a non-empty display name; failing that, the publisher pattern on a
    // non-empty publisher.
    [[nodiscard]] bool Matches(std::wstring_view displayName, std::wstring_view publisher) const;

    // Adds the family's fragments, folders, keys, services and names to the target and lets
    // driver files be deleted for an antivirus family only; returns that flag.
    bool ApplyTo(ScanTarget& target) const;
    // The same, unless another installed program of the family stays: then the vendor's shared
    // folders, keys, services and drivers are still that program's, and the target keeps only
    // what its own registration names, with driver deletion off. `staying` are the installed
    // programs that are not being removed (the target's own entry among them is ignored).
    bool ApplyTo(ScanTarget& target, const std::vector<std::shared_ptr<ProgramEntry>>& staying) const;
    // Whether one of `staying` (other than `self`) belongs to this family.
    [[nodiscard]] bool FamilyStays(const std::vector<std::shared_ptr<ProgramEntry>>& staying,
                                   const ProgramEntry* self) const;
};

}  // namespace Vantorel::Core
