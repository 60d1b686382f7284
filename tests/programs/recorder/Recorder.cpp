// Stands in for a Windows tool that Wine lacks (bcdedit, shutdown, powershell) inside a test
// prefix. Appends its arguments as one UTF-8 line to "<own path>.calls", then prints what
// "<own path>.answer" holds after its first line and exits with the code on that first line.
// "<own path>.answer.<n>", when there, answers the n-th call (from 1) instead.
#include "core/support/Text.h"

#include <windows.h>

#include <cstdlib>
#include <string>

namespace {

// The raw command line after the program's own name, as the tool would see it.
std::wstring Arguments() {
    const wchar_t* p = ::GetCommandLineW();
    if (*p == L'"') {
        ++p;
        while (*p && *p != L'"') ++p;
        if (*p) ++p;
    } else {
        while (*p && *p != L' ' && *p != L'\t') ++p;
    }
    while (*p == L' ' || *p == L'\t') ++p;
    return p;
}

std::string ReadAll(const std::wstring& file) {
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0) out.append(buffer, read);
    ::CloseHandle(h);
    return out;
}

}  // namespace

int wmain() {
    wchar_t self[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring own(self, n);

    HANDLE calls = ::CreateFileW((own + L".calls").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (calls != INVALID_HANDLE_VALUE) {
        const std::string line = Vantorel::Core::Text::ToUtf8(Arguments()) + "\n";
        DWORD written = 0;
        ::WriteFile(calls, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
        ::CloseHandle(calls);
    }
    const std::string recorded = ReadAll(own + L".calls");
    size_t call = 0;
    for (char c : recorded) call += c == '\n';

    const std::string numbered = ReadAll(own + L".answer." + std::to_wstring(call));
    const std::string answer = numbered.empty() ? ReadAll(own + L".answer") : numbered;
    const size_t newline = answer.find('\n');
    const int code = answer.empty() ? 0 : std::atoi(answer.substr(0, newline).c_str());
    if (newline != std::string::npos && newline + 1 < answer.size()) {
        const std::string output = answer.substr(newline + 1);
        DWORD written = 0;
        ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), output.data(), static_cast<DWORD>(output.size()), &written, nullptr);
    }
    return code;
}
