// Which services the safety guard never lets go: a short hand-written list of Windows'
// services, and Windows' own boot and system drivers as this machine has them.
#include "core/safety/Safety.h"

#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/safety/SafetyRules.h"

#include <aclapi.h>
#include <sddl.h>

namespace Vantorel::Core {
namespace {

// NT SERVICE\TrustedInstaller owns every file that Windows' component store installed; a
// driver that another installer put into System32\drivers is owned by Administrators or SYSTEM.
constexpr const wchar_t* kTrustedInstaller = L"S-1-5-80-956008885-3418522649-1831038044-1853292631-2271478464";

std::optional<DWORD> DwordValue(HKEY key, const wchar_t* name) {
    DWORD value = 0, type = 0, size = sizeof(value);
    if (::RegQueryValueExW(key, name, nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) != ERROR_SUCCESS ||
        type != REG_DWORD || size != sizeof(value))
        return std::nullopt;
    return value;
}

// Where Windows loads the driver from: its ImagePath, or System32\drivers\<name>.sys without one.
std::wstring DriverImage(HKEY key, std::wstring_view name) {
    auto image = Reg::GetString(key, L"ImagePath");
    if (image && !image->empty()) return PathUtil::FromNtPath(*image);
    return PathUtil::Combine(PathUtil::Combine(PathUtil::System32(), L"drivers"), std::wstring(name) + L".sys");
}

// A driver Windows loads while it boots (start type boot or system) that came with Windows.
// Such drivers are too many and differ too much between editions and versions for a list:
// storage, input and file-system class drivers, filters, bus drivers.
bool IsWindowsStartDriver(std::wstring_view name, const Safety::InboxFileTest& isInbox) {
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos) return false;
    const RegLoc location(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + std::wstring(name));
    UniqueKey key;
    if (::RegOpenKeyExW(HKEY_LOCAL_MACHINE, location.Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put()) !=
        ERROR_SUCCESS)
        return false;
    const auto start = DwordValue(key.get(), L"Start");
    if (!start || *start > SERVICE_SYSTEM_START) return false;
    const std::wstring image = DriverImage(key.get(), name);
    // A driver whose file is gone is a leftover, whoever installed it.
    const DWORD attributes = ::GetFileAttributesW(image.c_str());
    if (attributes == INVALID_FILE_ATTRIBUTES &&
        (::GetLastError() == ERROR_FILE_NOT_FOUND || ::GetLastError() == ERROR_PATH_NOT_FOUND))
        return false;
    return isInbox(image);
}

// Only TrustedInstaller holds write rights in the list (a null list lets everyone write).
bool OnlyTrustedInstallerWrites(PACL dacl, PSID trustedInstaller) {
    if (!dacl) return false;
    constexpr ACCESS_MASK writeRights = FILE_WRITE_DATA | FILE_APPEND_DATA | FILE_WRITE_EA | FILE_WRITE_ATTRIBUTES |
                                        DELETE | WRITE_DAC | WRITE_OWNER | GENERIC_WRITE | GENERIC_ALL;
    for (DWORD i = 0; i < dacl->AceCount; ++i) {
        void* ace = nullptr;
        if (!::GetAce(dacl, i, &ace)) return false;
        const auto* header = static_cast<ACE_HEADER*>(ace);
        if (header->AceType != ACCESS_ALLOWED_ACE_TYPE || (header->AceFlags & INHERIT_ONLY_ACE)) continue;
        const auto* allowed = static_cast<ACCESS_ALLOWED_ACE*>(ace);
        if ((allowed->Mask & writeRights) == 0) continue;
        if (!::EqualSid(const_cast<DWORD*>(&allowed->SidStart), trustedInstaller)) return false;
    }
    return true;
}

}  // namespace

bool Safety::IsInboxFile(const std::wstring& path) {
    PSID owner = nullptr;
    PACL dacl = nullptr;
    PSECURITY_DESCRIPTOR descriptor = nullptr;
    if (::GetNamedSecurityInfoW(path.c_str(), SE_FILE_OBJECT, OWNER_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION,
                                &owner, nullptr, &dacl, nullptr, &descriptor) != ERROR_SUCCESS)
        return true;
    UniqueLocal holder(descriptor);
    PSID trustedInstaller = nullptr;
    if (!::ConvertStringSidToSidW(kTrustedInstaller, &trustedInstaller)) return true;
    UniqueLocal sid(trustedInstaller);
    if (owner && ::IsValidSid(owner) && ::EqualSid(owner, trustedInstaller)) return true;
    return OnlyTrustedInstallerWrites(dacl, trustedInstaller);
}

bool Safety::IsCriticalService(std::wstring_view serviceName) {
    static const InboxFileTest real = IsInboxFile;
    return IsCriticalService(serviceName, real);
}

bool Safety::IsCriticalService(std::wstring_view serviceName, const InboxFileTest& isInbox) {
    try {
        return SafetyRules::IsCriticalService(serviceName) || IsWindowsStartDriver(serviceName, isInbox);
    } catch (...) {
        return true;
    }
}

}  // namespace Vantorel::Core
