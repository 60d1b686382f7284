#include "support/TestService.h"

#include "core/Handles.h"
#include "support/Fixtures.h"

#include <stdexcept>

namespace Vantorel::Fixture {
namespace {

using Core::UniqueServiceHandle;

UniqueServiceHandle Manager() { return UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS)); }

// A service still running when deleted is only marked for deletion, and its name stays taken:
// `awaitStop` waits for it to end, so that the name can be registered again.
void StopAndDelete(const std::wstring& name, bool awaitStop) {
    const auto manager = Manager();
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name.c_str(), SERVICE_ALL_ACCESS));
    if (!service) return;
    SERVICE_STATUS status{};
    ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
    for (int i = 0; awaitStop && i < 50 && ::QueryServiceStatus(service.get(), &status) &&
                    status.dwCurrentState != SERVICE_STOPPED;
         ++i)
        ::Sleep(100);
    ::DeleteService(service.get());
}

}  // namespace

TestService::TestService(const Options& options) : name_(UniqueName(L"VantorelTestSvc")) { Create(options); }

TestService::TestService(std::wstring name, const Options& options) : name_(std::move(name)) {
    StopAndDelete(name_, true);
    Create(options);
}

void TestService::Create(const Options& options) {
    std::wstring binary = L"\"" + ProgramPath(L"testservice") + L"\"";
    if (options.IgnoreStop) binary += L" --ignore-stop";
    if (!options.Hold.empty()) binary += L" --hold \"" + options.Hold + L"\"";
    const auto manager = Manager();
    UniqueServiceHandle service(::CreateServiceW(manager.get(), name_.c_str(), name_.c_str(), SERVICE_ALL_ACCESS,
                                                 SERVICE_WIN32_OWN_PROCESS, SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE,
                                                 binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
    if (!service) throw std::runtime_error("test could not create a service");
}

TestService::~TestService() {
    StopAndDelete(name_, false);
    DeleteRegistryTree(Core::RegLoc(Core::RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name_));
}

bool TestService::StartAndAwaitRunning() const {
    const auto manager = Manager();
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_ALL_ACCESS));
    if (!service || !::StartServiceW(service.get(), 0, nullptr)) return false;
    for (int i = 0; i < 100; ++i) {
        if (State() == SERVICE_RUNNING) return true;
        ::Sleep(100);
    }
    return false;
}

DWORD TestService::State() const {
    const auto manager = Manager();
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    return service && ::QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}

bool TestService::Registered() const {
    const auto manager = Manager();
    UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_QUERY_STATUS));
    return static_cast<bool>(service);
}

}  // namespace Vantorel::Fixture
