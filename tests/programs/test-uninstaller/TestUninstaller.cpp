// Stands in for a program's uninstaller in the runner's tests.
//   tree <folder>        starts "child", exits at once with code 7
//   child <folder>       starts "grandchild", exits
//   grandchild <folder>  writes <folder>\grandchild.started, works until <folder>\go exists
//                        (the gate the test opens; at most the tests' patience), then writes
//                        <folder>\grandchild.done and exits
//   forever              never ends
//   wait <file>          ends with code 0 once <file> exists (a gate the test opens; 1 when
//                        it never opened within the tests' patience)
//   record <file> ...    writes its whole command line to <file> (UTF-16), exits with code 0
#include "support/Gate.h"

#include <windows.h>

#include <string>

namespace {

void StartSelf(const std::wstring& arguments) {
    wchar_t self[MAX_PATH];
    ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (::CreateProcessW(self, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &info)) {
        ::CloseHandle(info.hThread);
        ::CloseHandle(info.hProcess);
    }
}

void WriteText(const std::wstring& file, const std::wstring& text) {
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written, nullptr);
    ::CloseHandle(h);
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    const std::wstring mode = argc > 1 ? argv[1] : L"";
    const std::wstring folder = argc > 2 ? argv[2] : L"";
    if (mode == L"tree") {
        StartSelf(L"child \"" + folder + L"\"");
        return 7;
    }
    if (mode == L"child") {
        StartSelf(L"grandchild \"" + folder + L"\"");
        return 0;
    }
    if (mode == L"grandchild") {
        WriteText(folder + L"\\grandchild.started", L"started");
        (void)Vantorel::Fixture::WaitForGate(folder + L"\\go");
        WriteText(folder + L"\\grandchild.done", L"done");
        return 0;
    }
    if (mode == L"forever") {
        ::Sleep(INFINITE);
        return 0;
    }
    if (mode == L"wait") {
        return Vantorel::Fixture::WaitForGate(folder) ? 0 : 1;
    }
    if (mode == L"record") {
        WriteText(folder, ::GetCommandLineW());
        return 0;
    }
    return 1;
}
