#include "core/processes/ServiceTools.h"

#include <thread>

namespace Vantorel::Core {
namespace {

constexpr auto kPollPause = std::chrono::milliseconds(250);

}  // namespace

bool ServiceTools::AwaitStopped(SC_HANDLE service, int polls) {
    for (int i = 0; i < polls; ++i) {
        SERVICE_STATUS status{};
        if (::QueryServiceStatus(service, &status) && status.dwCurrentState == SERVICE_STOPPED) return true;
        std::this_thread::sleep_for(kPollPause);
    }
    return false;
}

bool ServiceTools::Stop(std::wstring_view serviceName) {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    if (!manager) return false;
    const std::wstring name(serviceName);
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) return false;
    SERVICE_STATUS status{};
    // Not looked at: a service that is already stopped or refuses the stop is simply polled.
    ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    return AwaitStopped(service.get(), 40);
}

bool ServiceTools::IsRunning(std::wstring_view serviceName) {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return false;
    UniqueServiceHandle service(::OpenServiceW(manager.get(), std::wstring(serviceName).c_str(), SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    return service && ::QueryServiceStatus(service.get(), &status) && status.dwCurrentState != SERVICE_STOPPED;
}

bool ServiceTools::Start(std::wstring_view serviceName) {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return false;
    UniqueServiceHandle service(::OpenServiceW(manager.get(), std::wstring(serviceName).c_str(), SERVICE_START));
    if (!service) return false;
    return ::StartServiceW(service.get(), 0, nullptr) || ::GetLastError() == ERROR_SERVICE_ALREADY_RUNNING;
}

DWORD ServiceTools::SetStartType(std::wstring_view serviceName, DWORD startType) {
    UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
    if (!manager) return ::GetLastError();
    const std::wstring name(serviceName);
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name.c_str(), SERVICE_CHANGE_CONFIG));
    if (!service) return ::GetLastError();
    if (!::ChangeServiceConfigW(service.get(), SERVICE_NO_CHANGE, startType, SERVICE_NO_CHANGE, nullptr, nullptr, nullptr,
                                nullptr, nullptr, nullptr, nullptr))
        return ::GetLastError();
    return ERROR_SUCCESS;
}

}  // namespace Vantorel::Core
