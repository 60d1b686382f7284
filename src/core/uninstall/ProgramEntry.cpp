#include "core/uninstall/ProgramEntry.h"

#include "core/PathUtil.h"
#include "core/support/Text.h"
#include "core/uninstall/ProgramInventory.h"

namespace Vantorel::Core {

const wchar_t* ScopeName(ProgramScope scope) noexcept {
    switch (scope) {
        case ProgramScope::Machine64: return L"Machine64";
        case ProgramScope::Machine32: return L"Machine32";
        case ProgramScope::User: return L"User";
    }
    return L"";
}

std::wstring ProgramEntry::DateText() const {
    return InstallDate ? Invariant::Format(*InstallDate, L"yyyy-MM-dd") : std::wstring();
}

bool ProgramEntry::IsSameRegistration(const ProgramEntry& other) const noexcept {
    return this == &other || (Location == other.Location && Text::IEquals(DisplayName, other.DisplayName));
}

bool ProgramEntry::UninstallerMissing() const {
    try {
        // For Windows Installer products the cached package stands for the uninstaller.
        if (IsMsi && !ProductCode.empty()) return MsiPackageMissing;
        const auto exe = PathUtil::ExtractExecutable(UninstallString, Is64());
        if (!exe || exe->empty()) return true;
        // A bare name (MsiExec.exe, rundll32.exe) is found through the search path.
        if (exe->find_first_of(L"\\/") == std::wstring::npos) return false;
        return !ProgramInventory::SafeFileExists(*exe);
    } catch (...) {
        return true;
    }
}

}  // namespace Vantorel::Core
