// A process tree on demand for tests of the process runner and the tree wait. Each process of
// the tree appends its id to --pidfile, prints its --out and --err lines and makes its --touch
// files ("{g}" becomes its generation: 0 for the first, 1 for its child, ...), starts the next
// generation while --children is above 0 (sharing its standard handles), waits for --wait,
// sleeps, and exits with --exit.
//   --sleep 0,5000      milliseconds per generation; the last number holds for the rest; -1
//                       sleeps until the process is ended
//   --wait <file>       waits until the file exists (a gate the test or another generation
//                       opens; at most the tests' patience)
//   --touch <file>      creates the file (an opened document's handler)
//   --hold <file>       opens (or creates) the file without delete sharing and keeps it open
//                       until the process ends; done before the id goes to --pidfile
//   --bulk <count>      prints that many numbered lines of 100 characters each to standard output
#include "core/shell/AdminElevation.h"
#include "core/support/Text.h"
#include "support/Gate.h"

#include <windows.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Vantorel::Core::AdminElevation;
namespace Text = Vantorel::Core::Text;

void WriteLine(DWORD which, const std::wstring& text) {
    const std::string line = Text::ToUtf8(text) + "\r\n";
    DWORD written = 0;
    ::WriteFile(::GetStdHandle(which), line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
}

void Append(const std::wstring& file, const std::string& text) {
    HANDLE h = ::CreateFileW(file.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS, 0, nullptr);
    if (h == INVALID_HANDLE_VALUE) return;
    DWORD written = 0;
    ::WriteFile(h, text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
    ::CloseHandle(h);
}

void WriteBulk(int count) {
    std::string block;
    for (int i = 0; i < count; ++i) {
        std::string line = "bulk " + std::to_string(i) + " ";
        line.resize(98, '.');
        block += line + "\r\n";
        if (block.size() >= 65536 || i + 1 == count) {
            DWORD written = 0;
            ::WriteFile(::GetStdHandle(STD_OUTPUT_HANDLE), block.data(), static_cast<DWORD>(block.size()), &written, nullptr);
            block.clear();
        }
    }
}

std::wstring Replace(std::wstring text, const std::wstring& from, const std::wstring& to) {
    for (size_t at = text.find(from); at != std::wstring::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
    return text;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    std::vector<std::wstring> args(argv + 1, argv + argc);
    int children = 0, generation = 0, code = 0;
    std::vector<int> sleeps;
    std::wstring pidFile;
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        const std::wstring& name = args[i];
        const std::wstring& value = args[i + 1];
        if (name == L"--children") children = _wtoi(value.c_str());
        else if (name == L"--generation") generation = _wtoi(value.c_str());
        else if (name == L"--exit") code = _wtoi(value.c_str());
        else if (name == L"--pidfile") pidFile = value;
        else if (name == L"--sleep") {
            for (size_t start = 0; start <= value.size();) {
                size_t end = value.find(L',', start);
                if (end == std::wstring::npos) end = value.size();
                sleeps.push_back(_wtoi(value.substr(start, end - start).c_str()));
                start = end + 1;
            }
        }
    }
    std::vector<HANDLE> held;  // closed by the process's end
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == L"--hold")
            held.push_back(::CreateFileW(args[i + 1].c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ, nullptr,
                                         OPEN_ALWAYS, 0, nullptr));
    }
    if (!pidFile.empty()) Append(pidFile, std::to_string(::GetCurrentProcessId()) + "\n");
    const std::wstring g = std::to_wstring(generation);
    for (size_t i = 0; i + 1 < args.size(); i += 2) {
        if (args[i] == L"--out") WriteLine(STD_OUTPUT_HANDLE, Replace(args[i + 1], L"{g}", g));
        else if (args[i] == L"--err") WriteLine(STD_ERROR_HANDLE, Replace(args[i + 1], L"{g}", g));
        else if (args[i] == L"--touch") Append(Replace(args[i + 1], L"{g}", g), "");
        else if (args[i] == L"--bulk") WriteBulk(_wtoi(args[i + 1].c_str()));
    }

    if (children > 0) {
        wchar_t self[MAX_PATH];
        const DWORD n = ::GetModuleFileNameW(nullptr, self, MAX_PATH);
        std::wstring commandLine = AdminElevation::Quote(std::wstring(self, n));
        for (size_t i = 0; i + 1 < args.size(); i += 2) {
            if (args[i] == L"--children" || args[i] == L"--generation") continue;
            commandLine += L" " + AdminElevation::Quote(args[i]) + L" " + AdminElevation::Quote(args[i + 1]);
        }
        commandLine += L" --children " + std::to_wstring(children - 1) + L" --generation " + std::to_wstring(generation + 1);
        STARTUPINFOW startup{};
        startup.cb = sizeof(startup);
        startup.dwFlags = STARTF_USESTDHANDLES;
        startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
        startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
        startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
        PROCESS_INFORMATION started{};
        if (::CreateProcessW(self, commandLine.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup, &started)) {
            ::CloseHandle(started.hThread);
            ::CloseHandle(started.hProcess);
        }
    }
    for (size_t i = 0; i + 1 < args.size(); i += 2)
        if (args[i] == L"--wait") (void)Vantorel::Fixture::WaitForGate(args[i + 1]);
    if (!sleeps.empty()) ::Sleep(static_cast<DWORD>(sleeps[std::min<size_t>(generation, sleeps.size() - 1)]));
    return code;
}
