#include "support/ServiceRegistration.h"

#include "core/Handles.h"
#include "support/Fixtures.h"

#include <stdexcept>

namespace Vantorel::Fixture {

ServiceRegistration::ServiceRegistration(std::wstring name, const std::wstring& binaryCommand) : name_(std::move(name)) {
    Core::UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    Core::UniqueServiceHandle service(::CreateServiceW(manager.get(), name_.c_str(), name_.c_str(), SERVICE_ALL_ACCESS,
                                                       SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START,
                                                       SERVICE_ERROR_IGNORE, binaryCommand.c_str(), nullptr, nullptr,
                                                       nullptr, nullptr, nullptr));
    if (!service) throw std::runtime_error("test could not create a service");
}

ServiceRegistration::~ServiceRegistration() {
    Core::UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
    Core::UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_ALL_ACCESS));
    if (service) {
        SERVICE_STATUS status{};
        ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
        ::DeleteService(service.get());
    }
    DeleteRegistryTree(Core::RegLoc(Core::RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name_));
}

}  // namespace Vantorel::Fixture
