#pragma once
// A real service of the test prefix, registered with the service control manager and removed
// (stopped, deleted, its key gone) at the end.

#include "core/registry/RegLoc.h"

#include <string>

namespace Vantorel::Fixture {

class TestService {
public:
    // Runs the test service program under a unique name; with ignoreStop it refuses to stop.
    explicit TestService(bool ignoreStop);
    // A service of this name whose command line is `binary` (it need not exist to be registered).
    TestService(std::wstring name, const std::wstring& binary);
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    [[nodiscard]] Core::RegLoc Key() const;
    // Starts it and waits (up to 10 s) until it runs; a test failure otherwise.
    void StartAndAwaitRunning() const;
    [[nodiscard]] DWORD State() const;
    [[nodiscard]] bool Registered() const;

private:
    std::wstring name_;
};

}  // namespace Vantorel::Fixture
