// A Windows service for tests of service control. Registered with its binary path followed by
// "--ignore-stop", it refuses every stop request; otherwise it stops when asked. With
// "--hold <file>" it keeps the file open without delete sharing while it runs, as a service
// holds its working files.
#include <windows.h>

#include <cwchar>

namespace {

SERVICE_STATUS_HANDLE g_status = nullptr;
HANDLE g_stop = nullptr;
bool g_ignoreStop = false;
const wchar_t* g_hold = nullptr;

void Report(DWORD state) {
    SERVICE_STATUS status{};
    status.dwServiceType = SERVICE_WIN32_OWN_PROCESS;
    status.dwCurrentState = state;
    status.dwControlsAccepted = state == SERVICE_RUNNING ? SERVICE_ACCEPT_STOP : 0;
    ::SetServiceStatus(g_status, &status);
}

DWORD WINAPI Handler(DWORD control, DWORD, void*, void*) {
    if (control == SERVICE_CONTROL_STOP && !g_ignoreStop) {
        Report(SERVICE_STOP_PENDING);
        ::SetEvent(g_stop);
    }
    return NO_ERROR;
}

void WINAPI ServiceMain(DWORD, wchar_t**) {
    g_status = ::RegisterServiceCtrlHandlerExW(L"", Handler, nullptr);
    if (!g_status) return;
    HANDLE held = g_hold ? ::CreateFileW(g_hold, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr)
                         : INVALID_HANDLE_VALUE;
    Report(SERVICE_RUNNING);
    ::WaitForSingleObject(g_stop, INFINITE);
    if (held != INVALID_HANDLE_VALUE) ::CloseHandle(held);
    Report(SERVICE_STOPPED);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::wcscmp(argv[i], L"--ignore-stop") == 0) g_ignoreStop = true;
        if (std::wcscmp(argv[i], L"--hold") == 0 && i + 1 < argc) g_hold = argv[++i];
    }
    g_stop = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
    wchar_t name[] = L"";
    SERVICE_TABLE_ENTRYW table[] = {{name, ServiceMain}, {nullptr, nullptr}};
    return ::StartServiceCtrlDispatcherW(table) ? 0 : 1;
}
