#include "support/AtDpi.h"

#include <stdexcept>
#include <string>

#include "core/base/Handles.h"
#include "support/Patience.h"

namespace Vantorel::Fixture {

DWORD RunSelfAtDpi(DWORD dpi, std::wstring_view filter) {
    if (::RegSetKeyValueW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", L"LogPixels", REG_DWORD, &dpi, sizeof(dpi)) !=
        ERROR_SUCCESS)
        throw std::runtime_error("Could not set the test prefix's LogPixels.");
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) + L"\" --gtest_filter=" + std::wstring(filter);
    ::SetEnvironmentVariableW(L"VANTOREL_TEST_DPI", std::to_wstring(dpi).c_str());
    STARTUPINFOW si{};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi{};
    if (!::CreateProcessW(nullptr, command.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi))
        throw std::runtime_error("Could not start the test program again.");
    Core::UniqueHandle process(pi.hProcess), thread(pi.hThread);
    // A run of tests, each with waits of its own.
    if (::WaitForSingleObject(process.get(), static_cast<DWORD>(PatienceMs(3))) != WAIT_OBJECT_0) {
        ::TerminateProcess(process.get(), 1);
        throw std::runtime_error("The test program at another scale did not end.");
    }
    DWORD code = 1;
    ::GetExitCodeProcess(process.get(), &code);
    return code;
}

}  // namespace Vantorel::Fixture
