#include "core/uninstall/ScanTarget.h"

#include "core/uninstall/ProgramInventory.h"

namespace Vantorel::Core {

ScanTarget ScanTarget::FromEntry(std::shared_ptr<const ProgramEntry> entry, const SignatureStep& applySignature) {
    ScanTarget target;
    if (!entry) return target;
    target.Name = entry->DisplayName;
    target.Publisher = entry->Publisher;
    if (entry->IsMsi) target.ProductCode = entry->ProductCode;
    target.InstallDirs = ProgramInventory::InstallDirs(*entry);
    target.Entry = std::move(entry);
    if (target.Entry->Bundle && applySignature) applySignature(*target.Entry->Bundle, target);
    return target;
}

}  // namespace Vantorel::Core
