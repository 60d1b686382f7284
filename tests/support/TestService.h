#pragma once
// A real service of the test prefix, running the test service program (tests/programs/
// testservice); stopped and deleted at the end. Destructive: only inside a test prefix.

#include <windows.h>

#include <string>

namespace Vantorel::Fixture {

class TestService {
public:
    struct Options {
        bool IgnoreStop = false;  // refuses every stop request
        std::wstring Hold;        // a file the service keeps open, without delete sharing, while it runs
    };
    // A service under a unique name.
    explicit TestService(const Options& options);
    // A service under the given name (one of Windows' own, which the test stands in for): a
    // service registered under that name is deleted first.
    TestService(std::wstring name, const Options& options);
    ~TestService();
    TestService(const TestService&) = delete;
    TestService& operator=(const TestService&) = delete;

    [[nodiscard]] const std::wstring& Name() const { return name_; }
    // Starts the service; true once it reports running.
    [[nodiscard]] bool StartAndAwaitRunning() const;
    // The current state (SERVICE_RUNNING, ...), 0 when it cannot be asked.
    [[nodiscard]] DWORD State() const;
    [[nodiscard]] bool Registered() const;

private:
    void Create(const Options& options);
    std::wstring name_;
};

}  // namespace Vantorel::Fixture
