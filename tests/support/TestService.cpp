#include "support/TestService.h"

#include "core/base/Handles.h"
#include "support/Fixtures.h"
#include "support/Wait.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace Vantorel::Fixture {
namespace {

Core::UniqueServiceHandle Manager() {
    return Core::UniqueServiceHandle(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_ALL_ACCESS));
}

}  // namespace

TestService::TestService(bool ignoreStop)
    : TestService(UniqueName(L"VantorelTestSvc"),
                  L"\"" + ProgramPath(L"testservice") + L"\"" + (ignoreStop ? L" --ignore-stop" : L"")) {}

TestService::TestService(std::wstring name, const std::wstring& binary) : name_(std::move(name)) {
    const auto manager = Manager();
    // A service of the same name that an earlier test deleted stays registered, "marked for
    // deletion", until its process has ended, which on a loaded machine takes a moment.
    DWORD error = 0;
    const bool created = WaitUntil([&] {
        const Core::UniqueServiceHandle service(::CreateServiceW(
            manager.get(), name_.c_str(), name_.c_str(), SERVICE_ALL_ACCESS, SERVICE_WIN32_OWN_PROCESS,
            SERVICE_DEMAND_START, SERVICE_ERROR_IGNORE, binary.c_str(), nullptr, nullptr, nullptr, nullptr, nullptr));
        error = service ? 0 : ::GetLastError();
        return service || (error != ERROR_SERVICE_MARKED_FOR_DELETE && error != ERROR_SERVICE_EXISTS);
    });
    if (!created || error != 0)
        throw std::runtime_error("test could not create a service (error " + std::to_string(error) + ")");
}

TestService::~TestService() {
    const auto manager = Manager();
    const Core::UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_ALL_ACCESS));
    if (service) {
        SERVICE_STATUS status{};
        ::ControlService(service.get(), SERVICE_CONTROL_STOP, &status);
        ::DeleteService(service.get());
    }
    DeleteRegistryTree(Key());
}

Core::RegLoc TestService::Key() const {
    return Core::RegLoc(Core::RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\" + name_);
}

void TestService::StartAndAwaitRunning() const {
    const auto manager = Manager();
    const Core::UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_ALL_ACCESS));
    ASSERT_TRUE(service && ::StartServiceW(service.get(), 0, nullptr)) << "service did not start";
    EXPECT_TRUE(WaitUntil([&] { return State() == SERVICE_RUNNING; })) << "service did not reach the running state";
}

DWORD TestService::State() const {
    const auto manager = Manager();
    const Core::UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_QUERY_STATUS));
    SERVICE_STATUS status{};
    return service && ::QueryServiceStatus(service.get(), &status) ? status.dwCurrentState : 0;
}

bool TestService::Registered() const {
    const auto manager = Manager();
    const Core::UniqueServiceHandle service(::OpenServiceW(manager.get(), name_.c_str(), SERVICE_QUERY_STATUS));
    return static_cast<bool>(service);
}

}  // namespace Vantorel::Fixture
