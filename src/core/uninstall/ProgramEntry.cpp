#include "core/uninstall/ProgramEntry.h"

#include "core/support/Text.h"
#include "core/uninstall/InstallDate.h"
#include "core/uninstall/ProductCode.h"
#include "core/uninstall/UninstallRunner.h"

namespace Vantorel::Core {

std::wstring ProgramEntry::DateText() const { return Core::InstallDate::DayText(InstallDate); }

bool ProgramEntry::IsSameRegistration(const ProgramEntry& other) const noexcept {
    return this == &other || (Location == other.Location && Text::IEquals(DisplayName, other.DisplayName));
}

bool ProgramEntry::UninstallerMissing() const {
    try {
        // For Windows Installer products the cached package stands for the uninstaller.
        if (IsMsi && ProductCode::Parse(ProductCode)) return MsiPackageMissing;
        // Present exactly when the runner would find something to start: the same rule for a
        // bare name (only the system folder's copy counts) as for a path.
        return !UninstallRunner::BuildCommand(*this, false);
    } catch (...) {
        return true;
    }
}

}  // namespace Vantorel::Core
