// Running console tools hidden with their output captured.
#include "core/processes/Processes.h"

#include "core/support/Base64.h"
#include "core/processes/OutputLines.h"
#include "core/processes/OutputTail.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace Vantorel::Core {
namespace {

using Clock = std::chrono::steady_clock;

constexpr std::wstring_view kPowerShellPrefix =
    L"[Console]::OutputEncoding=[Text.Encoding]::UTF8; $ProgressPreference='SilentlyContinue'; "
    L"$ErrorActionPreference='Continue'; ";

// One output stream of the child: a named pipe whose read end we read with overlapped I/O, so
// that one thread can wait on both streams, the process and the clock together, and can stop
// reading when a descendant keeps the write end open for ever.
class OutputPipe {
public:
    OutputPipe() = default;
    OutputPipe(const OutputPipe&) = delete;
    OutputPipe& operator=(const OutputPipe&) = delete;
    ~OutputPipe() { Cancel(nullptr); }

    std::optional<std::wstring> Create() {
        static std::atomic<unsigned> counter{0};
        const std::wstring name = L"\\\\.\\pipe\\Vantorel.Run." + Invariant::Integer(::GetCurrentProcessId()) + L"." +
                                  Invariant::Integer(++counter) + L"." + Invariant::Integer(::GetTickCount64());
        // One instance only, created first: nobody else can connect in our place unnoticed.
        read_.reset(::CreateNamedPipeW(name.c_str(), PIPE_ACCESS_INBOUND | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
                                       PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT | PIPE_REJECT_REMOTE_CLIENTS, 1, 0,
                                       65536, 0, nullptr));
        if (!read_) return ErrorMessage(::GetLastError());
        SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
        write_.reset(::CreateFileW(name.c_str(), GENERIC_WRITE, 0, &inherit, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
        if (!write_) return ErrorMessage(::GetLastError());
        event_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
        if (!event_) return ErrorMessage(::GetLastError());
        overlapped_.hEvent = event_.get();
        return std::nullopt;
    }

    [[nodiscard]] HANDLE WriteEnd() const { return write_.get(); }
    void CloseWriteEnd() { write_.reset(); }
    [[nodiscard]] HANDLE Event() const { return event_.get(); }
    [[nodiscard]] bool Pending() const { return pending_; }
    [[nodiscard]] bool Closed() const { return !open_; }

    // Reads until a read is pending or the stream has ended.
    void Pump(OutputLines& lines) {
        while (open_ && !pending_) {
            DWORD read = 0;
            if (::ReadFile(read_.get(), buffer_.data(), static_cast<DWORD>(buffer_.size()), nullptr, &overlapped_)) {
                if (::GetOverlappedResult(read_.get(), &overlapped_, &read, FALSE)) lines.Feed({buffer_.data(), read});
                continue;
            }
            if (::GetLastError() == ERROR_IO_PENDING) pending_ = true;
            else open_ = false;  // ERROR_BROKEN_PIPE: every writer has closed it
        }
    }

    // The pending read has completed (its event is set).
    void Complete(OutputLines& lines) {
        DWORD read = 0;
        pending_ = false;
        if (::GetOverlappedResult(read_.get(), &overlapped_, &read, FALSE)) lines.Feed({buffer_.data(), read});
        else open_ = false;
        Pump(lines);
    }

    // Stops reading; what a cancelled read had already received still counts.
    void Cancel(OutputLines* lines) {
        if (!pending_) return;
        ::CancelIoEx(read_.get(), &overlapped_);
        DWORD read = 0;
        if (::GetOverlappedResult(read_.get(), &overlapped_, &read, TRUE) && lines) lines->Feed({buffer_.data(), read});
        pending_ = false;
        open_ = false;
    }

private:
    UniqueFileHandle read_, write_;
    UniqueHandle event_;
    OVERLAPPED overlapped_{};
    std::array<char, 16384> buffer_{};
    bool open_ = true;
    bool pending_ = false;
};

// The handles the child may inherit: exactly its three standard handles, not every inheritable
// handle of this process (a pipe of a parallel run inherited by accident would keep that run
// waiting for its end).
class InheritList {
public:
    explicit InheritList(std::array<HANDLE, 3> handles) : handles_(handles) {
        SIZE_T size = 0;
        ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
        storage_.resize(size);
        auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
        if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
        list_ = list;
        if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                         sizeof(HANDLE) * handles_.size(), nullptr, nullptr)) {
            ::DeleteProcThreadAttributeList(list_);
            list_ = nullptr;
        }
    }
    ~InheritList() {
        if (list_) ::DeleteProcThreadAttributeList(list_);
    }
    InheritList(const InheritList&) = delete;
    InheritList& operator=(const InheritList&) = delete;
    [[nodiscard]] LPPROC_THREAD_ATTRIBUTE_LIST get() const { return list_; }

private:
    std::array<HANDLE, 3> handles_;
    std::vector<char> storage_;
    LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

std::wstring DecodeOem(std::string_view bytes) {
    if (bytes.empty()) return {};
    // Console tools write redirected output in the console's code page, which is the OEM one.
    const UINT codePage = ::GetOEMCP();
    const int n = ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), nullptr, 0);
    std::wstring text(static_cast<size_t>(std::max(n, 0)), L'\0');
    if (n > 0) ::MultiByteToWideChar(codePage, 0, bytes.data(), static_cast<int>(bytes.size()), text.data(), n);
    return text;
}

bool IsAbsolute(const std::wstring& file) {
    return (file.size() > 2 && file[1] == L':' && (file[2] == L'\\' || file[2] == L'/')) || file.starts_with(L"\\\\");
}

DWORD MillisecondsUntil(Clock::time_point end) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(end - Clock::now()).count();
    return static_cast<DWORD>(std::clamp<int64_t>(left, 0, INFINITE - 1));
}

// Ends the whole tree: through the job when the child could be put in one, else by walking
// the snapshot from the child down.
void KillTree(HANDLE job, HANDLE process, uint32_t pid) {
    if (job) {
        ::TerminateJobObject(job, 1);
        return;
    }
    ::TerminateProcess(process, 1);
    Processes::TreeWatch tree(pid);
    for (int pass = 0; pass < 3; ++pass) {
        const auto alive = tree.Alive();
        if (alive.empty()) break;
        for (const auto& p : alive) Processes::Kill(p.Pid);
    }
}

// Ends the started tree on every way out that did not see the tool end (a failed wait, an
// exception): a tool nobody waits for any more must not run on unseen.
class TreeGuard {
public:
    TreeGuard(HANDLE job, HANDLE process, uint32_t pid) : job_(job), process_(process), pid_(pid) {}
    TreeGuard(const TreeGuard&) = delete;
    TreeGuard& operator=(const TreeGuard&) = delete;
    ~TreeGuard() {
        if (armed_) KillTree(job_, process_, pid_);
    }
    void Release() noexcept { armed_ = false; }

private:
    HANDLE job_, process_;
    uint32_t pid_;
    bool armed_ = true;
};

std::wstring DecodeUtf8(std::string_view bytes) { return Text::FromUtf8(bytes); }

// Wakes the wait of a run when its token is stopped.
class StopEvent {
public:
    explicit StopEvent(const std::stop_token& stop)
        : event_(::CreateEventW(nullptr, TRUE, FALSE, nullptr)), callback_(stop, Setter{event_.get()}) {}
    [[nodiscard]] HANDLE get() const { return event_.get(); }

private:
    struct Setter {
        HANDLE Event;
        void operator()() const noexcept {
            if (Event) ::SetEvent(Event);
        }
    };
    UniqueHandle event_;
    std::stop_callback<Setter> callback_;
};

// Runs the tool, handing every output line to `line`; returns why it could not be run or
// waited for, or nothing.
std::optional<std::wstring> RunTool(const std::wstring& file, std::wstring_view arguments,
                                    const Processes::StreamOptions& options, const Processes::LineSink& line,
                                    const Processes::WaitFunction& wait, Processes::StreamResult& result) {
    // A bare or relative name would be looked up in the program's own folder first, where
    // anything saved beside the portable exe would run as administrator.
    if (!IsAbsolute(file)) return L"Not started: " + file + L" is not a full path.";
    const bool utf16 = options.Encoding == Processes::OutputEncoding::Utf16Le;
    OutputLines::Decode decode = options.Encoding == Processes::OutputEncoding::Utf8 ? OutputLines::Decode(DecodeUtf8)
                                                                                     : OutputLines::Decode(DecodeOem);
    OutputLines outLines(decode, line, utf16), errLines(decode, line, utf16);
    OutputPipe out, err;
    if (auto error = out.Create()) return L"Cannot capture the output of " + file + L": " + *error;
    if (auto error = err.Create()) return L"Cannot capture the output of " + file + L": " + *error;
    StopEvent stop(options.Stop);
    if (!stop.get()) return L"Cannot watch for a stop of " + file + L": " + ErrorMessage(::GetLastError());
    SECURITY_ATTRIBUTES inherit{sizeof(inherit), nullptr, TRUE};
    // No input: a tool that asks a question reads the end of input instead of waiting for an answer.
    UniqueFileHandle input(::CreateFileW(L"NUL", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, &inherit,
                                         OPEN_EXISTING, 0, nullptr));
    if (!input) return L"Cannot open the input of " + file + L": " + ErrorMessage(::GetLastError());

    InheritList inheritList({input.get(), out.WriteEnd(), err.WriteEnd()});
    STARTUPINFOEXW startup{};
    startup.StartupInfo.cb = inheritList.get() ? sizeof(STARTUPINFOEXW) : sizeof(STARTUPINFOW);
    startup.StartupInfo.dwFlags = STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = input.get();
    startup.StartupInfo.hStdOutput = out.WriteEnd();
    startup.StartupInfo.hStdError = err.WriteEnd();
    startup.lpAttributeList = inheritList.get();
    std::wstring commandLine = L"\"" + file + L"\"";
    if (!arguments.empty()) commandLine.append(L" ").append(arguments);
    const DWORD flags = CREATE_NO_WINDOW | CREATE_SUSPENDED | CREATE_UNICODE_ENVIRONMENT |
                        (inheritList.get() ? EXTENDED_STARTUPINFO_PRESENT : 0);
    PROCESS_INFORMATION started{};
    if (!::CreateProcessW(file.c_str(), commandLine.data(), nullptr, nullptr, TRUE, flags,
                          nullptr, PathUtil::System32().c_str(), &startup.StartupInfo, &started)) {
        const DWORD error = ::GetLastError();
        return L"An error occurred trying to start process '" + file + L"': " + ErrorMessage(error);
    }
    result.Started = true;
    UniqueHandle process(started.hProcess), thread(started.hThread);
    // Started suspended so that it is in the job before it can start a child of its own.
    UniqueHandle job(::CreateJobObjectW(nullptr, nullptr));
    if (job && !::AssignProcessToJobObject(job.get(), process.get())) job.reset();
    TreeGuard guard(job.get(), process.get(), started.dwProcessId);
    ::ResumeThread(thread.get());
    thread.reset();
    // Only the child holds the write ends now: the streams end when its whole tree has closed them.
    out.CloseWriteEnd();
    err.CloseWriteEnd();
    input.reset();

    const auto deadline = Clock::now() + std::chrono::milliseconds(std::max(options.TimeoutMs, 0));
    bool exited = false, killed = false;
    Clock::time_point drainEnd{};
    auto endTree = [&] {
        KillTree(job.get(), process.get(), started.dwProcessId);
        killed = true;
        guard.Release();
        drainEnd = Clock::now() + Processes::OutputDrainLimit;
    };
    out.Pump(outLines);
    err.Pump(errLines);
    for (;;) {
        const bool ended = exited || killed;
        if (ended && out.Closed() && err.Closed()) break;
        HANDLE waits[4];
        OutputPipe* pipes[4] = {};
        OutputLines* sinks[4] = {};
        DWORD count = 0;
        if (out.Pending()) pipes[count] = &out, sinks[count] = &outLines, waits[count++] = out.Event();
        if (err.Pending()) pipes[count] = &err, sinks[count] = &errLines, waits[count++] = err.Event();
        const DWORD processIndex = count, stopIndex = count + 1;
        if (!ended) {
            waits[count++] = process.get();
            waits[count++] = stop.get();
        }
        const DWORD milliseconds =
            ended ? MillisecondsUntil(drainEnd) : options.TimeoutMs < 0 ? INFINITE : MillisecondsUntil(deadline);
        const DWORD signalled = wait(count, waits, milliseconds);
        if (signalled == WAIT_TIMEOUT) {
            if (ended) {
                // A descendant still holds the output open: stop reading, and end it when asked.
                if (options.EndTreeAfterDrain && exited && !killed) KillTree(job.get(), process.get(), started.dwProcessId);
                break;
            }
            result.TimedOut = true;
            endTree();
            continue;
        }
        if (signalled >= WAIT_OBJECT_0 + count) {
            const DWORD error = ::GetLastError();
            return L"Waiting for " + file + L" failed: " + ErrorMessage(error) +
                   (ended ? L"" : L". It was ended with everything it started.");
        }
        const DWORD index = signalled - WAIT_OBJECT_0;
        if (pipes[index]) {
            pipes[index]->Complete(*sinks[index]);
        } else if (index == processIndex) {
            exited = true;
            guard.Release();
            drainEnd = Clock::now() + Processes::OutputDrainLimit;
        } else if (index == stopIndex) {
            result.Stopped = true;
            endTree();
        }
    }
    out.Cancel(&outLines);
    err.Cancel(&errLines);
    outLines.Finish();
    errLines.Finish();
    DWORD code = 0;
    if (exited && !killed && ::GetExitCodeProcess(process.get(), &code)) result.ExitCode = static_cast<int32_t>(code);
    return std::nullopt;
}

const Processes::WaitFunction& WaitForObjects() {
    static const Processes::WaitFunction wait = [](DWORD count, const HANDLE* handles, DWORD milliseconds) {
        return ::WaitForMultipleObjects(count, handles, FALSE, milliseconds);
    };
    return wait;
}

// Runs the tool with its output kept as one text (the last MaxOutputChars of it).
Processes::RunResult RunCaptured(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs, bool utf8,
                                 std::stop_token stop, const Processes::WaitFunction& wait) {
    using OutputEncoding = Processes::OutputEncoding;
    Processes::RunResult result;
    try {
        OutputTail output(Processes::MaxOutputChars);
        Processes::StreamOptions options;
        options.TimeoutMs = timeoutMs;
        options.Stop = std::move(stop);
        options.Encoding = utf8 ? OutputEncoding::Utf8 : OutputEncoding::ConsoleCodePage;
        Processes::StreamResult run;
        if (auto error = RunTool(file, arguments, options, [&output](std::wstring line) { output.AppendLine(line); },
                                 wait, run)) {
            result.Output = *error;
        } else {
            result.ExitCode = run.ExitCode;
            result.TimedOut = run.TimedOut;
            result.Stopped = run.Stopped;
            result.OutputCut = output.Cut();
            result.Output = output.Take();
        }
    } catch (const std::exception& e) {
        result.Output = Text::FromUtf8(e.what());
    } catch (...) {
        result.Output = L"The tool could not be run.";
    }
    return result;
}

}  // namespace

Processes::RunResult Processes::Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs, bool utf8) {
    return RunCaptured(file, arguments, timeoutMs, utf8, {}, WaitForObjects());
}

Processes::RunResult Processes::Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs, bool utf8,
                                    std::stop_token stop) {
    return RunCaptured(file, arguments, timeoutMs, utf8, std::move(stop), WaitForObjects());
}

Processes::RunResult Processes::Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs, bool utf8,
                                    const WaitFunction& wait) {
    return RunCaptured(file, arguments, timeoutMs, utf8, {}, wait);
}

std::optional<std::wstring> Processes::Stream(const std::wstring& file, std::wstring_view arguments,
                                              const StreamOptions& options, const LineSink& line, StreamResult& result) {
    result = {};
    return RunTool(file, arguments, options, line, WaitForObjects(), result);
}

const std::wstring& Processes::PowerShellExe() {
    static const std::wstring path =
        PathUtil::Combine(PathUtil::Combine(PathUtil::Combine(PathUtil::System32(), L"WindowsPowerShell"), L"v1.0"),
                          L"powershell.exe");
    return path;
}

std::wstring Processes::PowerShellArguments(std::wstring_view script) {
    std::wstring full(kPowerShellPrefix);
    full += script;
    return L"-NoProfile -NonInteractive -ExecutionPolicy Bypass -EncodedCommand " + Base64::Encode(Text::ToUtf16Le(full));
}

Processes::RunResult Processes::PowerShell(std::wstring_view script, int32_t timeoutMs, std::stop_token stop) {
    return Run(PowerShellExe(), PowerShellArguments(script), timeoutMs, true, std::move(stop));
}

}  // namespace Vantorel::Core
