// Stands in for a Windows tool that Wine lacks (bcdedit, shutdown, powershell) inside a test
// prefix. Appends its arguments as one UTF-8 line to "<own path>.calls", then prints what
// "<own path>.answer" holds after its first line and exits with the code on that first line.
//
// As PowerShell it also reads its script: the text after -EncodedCommand, decoded, is appended
// as one line to "<own path>.scripts". Answers that depend on the script are in
// "<own path>.answer.1", ".answer.2" and so on: a first line with a text to look for, then the
// exit code and the output as above. The first whose text the script (or, without one, the
// arguments) contains is given; without such a file, "<own path>.answer" is.
// "<own path>.call.<n>", when there, answers the n-th call (from 1) before all of these.
//
// The output may hold directives, for tools whose output comes slowly or outlives them:
// "<<vt:wait PATH>>" waits until the file exists (the gate a test opens; at most the tests'
// patience) and prints "(waited in vain)" when it never came; "<<vt:start COMMAND LINE>>"
// starts a program that inherits the recorder's standard handles and is left running;
// "<<vt:run COMMAND LINE>>" starts one the same way and waits until it has ended (the work a
// tool does, such as the registry change it makes). What lies between them is written as it
// stands.
#include "core/support/Base64.h"
#include "core/support/Text.h"
#include "support/Gate.h"
#include "support/Patience.h"

#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>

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
    HANDLE h = ::CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING, 0,
                             nullptr);
    if (h == INVALID_HANDLE_VALUE) return {};
    std::string out;
    char buffer[4096];
    DWORD read = 0;
    while (::ReadFile(h, buffer, sizeof buffer, &read, nullptr) && read > 0) out.append(buffer, read);
    ::CloseHandle(h);
    return out;
}

void AppendLine(const std::wstring& file, const std::wstring& text) {
    // A call that goes unrecorded would shift the numbering of every later call: a reader that
    // still has the file open (the test, or a caller's last run not yet fully gone) is waited for.
    HANDLE h = INVALID_HANDLE_VALUE;
    const auto end = std::chrono::steady_clock::now() + Vantorel::Fixture::Patience();
    for (;;) {
        h = ::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
        if (h != INVALID_HANDLE_VALUE || std::chrono::steady_clock::now() >= end) break;
        ::Sleep(50);
    }
    if (h == INVALID_HANDLE_VALUE) return;
    const std::string line = Vantorel::Core::Text::ToUtf8(text) + "\n";
    DWORD written = 0;
    ::WriteFile(h, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    ::CloseHandle(h);
}

// PowerShell's -EncodedCommand: Base64 of the script's UTF-16 LE text; empty without one.
std::wstring EncodedScript(const std::wstring& arguments) {
    const std::wstring flag = L"-EncodedCommand ";
    const size_t at = arguments.find(flag);
    if (at == std::wstring::npos) return {};
    std::wstring_view data = std::wstring_view(arguments).substr(at + flag.size());
    data = data.substr(0, data.find(L' '));
    const auto bytes = Vantorel::Core::Base64::Decode(data);
    return bytes ? Vantorel::Core::Text::FromUtf16Le(*bytes) : std::wstring();
}

// The answer file for this start: the first numbered one whose text the subject contains.
std::string ChooseAnswer(const std::wstring& own, const std::string& subject) {
    for (int n = 1;; ++n) {
        const std::string numbered = ReadAll(own + L".answer." + std::to_wstring(n));
        if (numbered.empty()) break;
        const size_t newline = numbered.find('\n');
        if (newline == std::string::npos) continue;
        if (subject.find(numbered.substr(0, newline)) != std::string::npos) return numbered.substr(newline + 1);
    }
    return ReadAll(own + L".answer");
}

void Write(std::string_view bytes) {
    DWORD written = 0;
    if (!bytes.empty())
        ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

// Starts a program that shares the recorder's standard handles; its process handle, or null.
HANDLE Start(std::wstring commandLine) {
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
    startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
    startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(nullptr, commandLine.data(), nullptr, nullptr, TRUE, CREATE_NO_WINDOW, nullptr, nullptr,
                          &startup, &started))
        return nullptr;
    ::CloseHandle(started.hThread);
    return started.hProcess;
}

void Obey(const std::string& directive) {
    const std::wstring argument = Vantorel::Core::Text::FromUtf8(directive.substr(directive.find(' ') + 1));
    if (directive.starts_with("wait ")) {
        if (!Vantorel::Fixture::WaitForGate(argument)) Write("(waited in vain)\r\n");
    } else if (directive.starts_with("start ") || directive.starts_with("run ")) {
        HANDLE process = Start(argument);
        if (!process) return;
        if (directive.starts_with("run "))
            ::WaitForSingleObject(process, static_cast<DWORD>(Vantorel::Fixture::PatienceMs()));
        ::CloseHandle(process);
    }
}

// Writes the output, obeying its directives on the way.
void Play(const std::string& output) {
    static constexpr std::string_view open = "<<vt:", close = ">>";
    size_t at = 0;
    for (;;) {
        const size_t start = output.find(open, at);
        const size_t end = start == std::string::npos ? std::string::npos : output.find(close, start);
        if (end == std::string::npos) break;
        Write(std::string_view(output).substr(at, start - at));
        Obey(output.substr(start + open.size(), end - start - open.size()));
        at = end + close.size();
    }
    Write(std::string_view(output).substr(at));
}

}  // namespace

int wmain() {
    wchar_t self[MAX_PATH];
    const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring own(self, n);

    const std::wstring arguments = Arguments();
    AppendLine(own + L".calls", arguments);
    const std::wstring script = EncodedScript(arguments);
    if (!script.empty()) AppendLine(own + L".scripts", script);

    const std::string recorded = ReadAll(own + L".calls");
    size_t call = 0;
    for (char c : recorded) call += c == '\n';
    const std::string numbered = ReadAll(own + L".call." + std::to_wstring(call));
    const std::string answer = !numbered.empty()
                                   ? numbered
                                   : ChooseAnswer(own, Vantorel::Core::Text::ToUtf8(script.empty() ? arguments : script));
    const size_t newline = answer.find('\n');
    const int code = answer.empty() ? 0 : std::atoi(answer.substr(0, newline).c_str());
    if (newline != std::string::npos && newline + 1 < answer.size()) Play(answer.substr(newline + 1));
    return code;
}
