// Removing a leftover service: through the service control manager first, then by deleting
// its registry key, resetting the key tree's ownership when the deletion is refused.
#include "core/uninstall/ServiceRemoval.h"

#include "core/base/WinError.h"
#include "core/files/Unlocker.h"
#include "core/processes/ServiceTools.h"
#include "core/registry/Reg.h"
#include "core/safety/Safety.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

constexpr std::wstring_view kServicesPath = L"SYSTEM\\CurrentControlSet\\Services";

// HKLM\SYSTEM\CurrentControlSet\Services\<name>, with the name as one whole segment.
bool IsOwnServiceKey(std::wstring_view name, const RegLoc& key) {
    if (name.empty() || name.find_first_of(L"\\/") != std::wstring_view::npos) return false;
    return key.Hive == RegHive::LocalMachine &&
           Text::IEquals(key.Path, std::wstring(kServicesPath) + L"\\" + std::wstring(name));
}

// ERROR_FILE_NOT_FOUND when the key is not there; any other code means it is there (perhaps
// shut to us by its access list).
LONG KeyState(const RegLoc& key) {
    UniqueKey handle;
    return ::RegOpenKeyExW(key.HiveKey(), key.Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, handle.put());
}

struct ManagerOutcome {
    bool Deleted = false;                // deleted, or marked for deletion
    bool Unknown = false;                // the manager has no service of that name
    std::optional<std::wstring> Error;  // why the manager did not delete it
};

ManagerOutcome RemoveThroughManager(const std::wstring& name) {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager) return {false, false, ErrorMessage(::GetLastError())};
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) {
        const DWORD error = ::GetLastError();
        return {false, error == ERROR_SERVICE_DOES_NOT_EXIST, ErrorMessage(error)};
    }
    SERVICE_STATUS status{};
    ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    (void)ServiceTools::AwaitStopped(service.get(), 20);
    ::ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, SERVICE_DISABLED, SERVICE_NO_CHANGE, nullptr, nullptr,
                           nullptr, nullptr, nullptr, nullptr, nullptr);
    if (::DeleteService(service.get())) return {true, false, std::nullopt};
    const DWORD error = ::GetLastError();
    if (error == ERROR_SERVICE_MARKED_FOR_DELETE) return {true, false, std::nullopt};
    return {false, false, ErrorMessage(error)};
}

}  // namespace

std::optional<std::wstring> ServiceRemoval::Remove(std::wstring_view serviceName, const RegLoc& serviceKey) {
    try {
        if (Safety::IsCriticalService(serviceName)) return L"critical Windows service";
        // The key is deleted with its whole subtree: it must be this service's own key and
        // nothing the caller passed by mistake (a one-segment path would be a hive's child).
        if (!IsOwnServiceKey(serviceName, serviceKey))
            return L"not the service's own key (HKLM\\" + std::wstring(kServicesPath) + L"\\" +
                   std::wstring(serviceName) + L"): " + serviceKey.Display();
        if (auto refusal = Safety::CheckKey(serviceKey)) return refusal;
        const ManagerOutcome manager = RemoveThroughManager(std::wstring(serviceName));
        const LONG keyState = KeyState(serviceKey);
        if (keyState == ERROR_FILE_NOT_FOUND) {
            // Neither the manager nor the registry knows it: it is gone already.
            if (manager.Deleted || manager.Unknown) return std::nullopt;
            return manager.Error;
        }

        // Even where the deletion is only pending, the service must not start again.
        {
            UniqueKey key;
            if (::RegOpenKeyExW(serviceKey.HiveKey(), serviceKey.Path.c_str(), 0, KEY_SET_VALUE | KEY_WOW64_64KEY,
                                key.put()) == ERROR_SUCCESS) {
                const DWORD disabled = SERVICE_DISABLED;
                ::RegSetValueExW(key.get(), L"Start", 0, REG_DWORD, reinterpret_cast<const BYTE*>(&disabled),
                                 sizeof(disabled));
            }
        }
        // The manager removes the key itself once the last handle to the service is closed.
        if (manager.Deleted) return std::nullopt;

        // The manager could not open or delete it: remove its key, which is what Windows reads
        // the service from at the next start.
        LONG rc = Reg::DeleteTree(serviceKey);
        if (rc != ERROR_SUCCESS) {
            Unlocker::TakeRegistryOwnership(serviceKey);
            rc = Reg::DeleteTree(serviceKey);
        }
        if (rc == ERROR_SUCCESS) return std::nullopt;
        return manager.Error ? manager.Error : ErrorMessage(static_cast<DWORD>(rc));
    } catch (const std::exception& e) {
        return L"Service removal failed: " + Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
