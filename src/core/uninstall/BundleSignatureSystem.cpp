// Handing a family's traces to a scan target.
#include "core/uninstall/BundleSignature.h"

#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/ScanTarget.h"

#include <algorithm>

namespace Vantorel::Core {

bool BundleSignature::ApplyTo(ScanTarget& target) const {
    target.PathMarkers.insert(target.PathMarkers.end(), PathMarkers.begin(), PathMarkers.end());
    target.KnownFolders.insert(target.KnownFolders.end(), Folders.begin(), Folders.end());
    for (const auto& written : RegistryKeys)
        if (auto key = RegLoc::TryParse(written)) target.KnownKeys.push_back(std::move(*key));
    target.KnownServices.insert(target.KnownServices.end(), Services.begin(), Services.end());
    target.ExtraNames.insert(target.ExtraNames.end(), Names.begin(), Names.end());
    target.RemoveDriverFiles = Category == BundleCategory::Antivirus;
    return target.RemoveDriverFiles;
}

bool BundleSignature::ApplyTo(ScanTarget& target, const std::vector<std::shared_ptr<ProgramEntry>>& staying) const {
    if (!FamilyStays(staying, target.Entry.get())) return ApplyTo(target);
    target.RemoveDriverFiles = false;
    return false;
}

bool BundleSignature::FamilyStays(const std::vector<std::shared_ptr<ProgramEntry>>& staying,
                                  const ProgramEntry* self) const {
    return std::ranges::any_of(staying, [&](const std::shared_ptr<ProgramEntry>& other) {
        if (!other || (self && other->IsSameRegistration(*self))) return false;
        // A program tagged with another family may still be this vendor's ("Avast Driver
        // Updater" is an optimizer, but it lives in the Avast Software folders).
        return (other->Bundle && other->Bundle->Id == Id) || Matches(other->DisplayName, other->Publisher);
    });
}

}  // namespace Vantorel::Core
