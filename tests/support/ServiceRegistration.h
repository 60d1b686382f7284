#pragma once
// A real service of the test prefix, registered with the service control manager and removed
// (stopped first when it runs) at the end.

#include <string>

namespace Vantorel::Fixture {

class ServiceRegistration {
public:
    // Throws std::runtime_error when the service cannot be created.
    ServiceRegistration(std::wstring name, const std::wstring& binaryCommand);
    ~ServiceRegistration();
    ServiceRegistration(const ServiceRegistration&) = delete;
    ServiceRegistration& operator=(const ServiceRegistration&) = delete;

    [[nodiscard]] const std::wstring& Name() const { return name_; }

private:
    std::wstring name_;
};

}  // namespace Vantorel::Fixture
