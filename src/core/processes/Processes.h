#pragma once
// The program's one door to other processes: snapshots, image paths, ending processes, waiting
// for a process tree, running console tools hidden with their output captured, and opening
// things for the user. Every Windows tool started in the background goes through Run.

#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/processes/ProcInfo.h"
#include "core/processes/ProcessTree.h"
#include "core/registry/RegLoc.h"

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace Vantorel::Core {

class Processes {
public:
    struct RunResult {
        std::wstring Output;     // every stdout and stderr line with CR LF, or why the run failed
        int32_t ExitCode = -1;   // -1 after a time-out or a failure before the exit code was read
        bool TimedOut = false;   // the time-out passed and the whole process tree was killed
        bool OutputCut = false;  // more than MaxOutputChars arrived: Output holds the last part
        bool Stopped = false;    // the stop token ended the tool with everything it started
    };

    // Polls one process tree for a wait; the blocking WaitForTree and an asynchronous wait on
    // the UI thread both call Poll between their pauses.
    class TreeWatch {
    public:
        explicit TreeWatch(uint32_t pid);
        // Takes a snapshot: the progress text while a member other than a console host runs,
        // nothing once the tree is gone.
        [[nodiscard]] std::optional<std::wstring> Poll();
        // Takes a snapshot: the members that run now.
        [[nodiscard]] std::vector<ProcInfo> Alive();

    private:
        [[nodiscard]] std::vector<uint32_t> JobMembers() const;

        ProcessTree tree_;
        // A job the root joins at the start (when it can be opened for that): every process
        // it starts afterwards is in the job too, also one whose parent ended between two
        // snapshots. It limits nothing and ends nothing; processes that ask to leave it may.
        UniqueHandle job_;
        // Handles of every process the tree asked about: while they are open, Windows gives
        // none of their ids to a new process.
        std::unordered_map<uint32_t, std::pair<UniqueHandle, std::optional<uint64_t>>> pinned_;
        std::chrono::steady_clock::time_point start_;
    };

    static constexpr std::chrono::milliseconds TreePollInterval{700};

    // "System", "smss.exe", "svchost.exe", ...: never ended; the name may lack ".exe".
    [[nodiscard]] static bool IsCritical(std::wstring_view name);
    [[nodiscard]] static std::vector<ProcInfo> Snapshot(bool withPaths);
    [[nodiscard]] static std::optional<std::wstring> ImagePath(uint32_t pid);
    // Never a pid of 4 or below, never the program itself. No wait for the end.
    static bool Kill(uint32_t pid);
    // Ends every non-critical process whose program file lies under one of the roots that the
    // safety guard accepts, or whose path holds one of the fragments; "name (pid)" per process
    // ended. Pauses 400 ms after ending any. A process whose program file lies under one of
    // `spared` (the folders of programs that stay installed) is never ended.
    static std::vector<std::wstring> KillUnder(const std::vector<std::wstring>& roots,
                                               const std::vector<std::wstring>& fragments,
                                               const std::vector<std::wstring>& spared = {});
    // Blocks until the process and all its descendants have ended, polling every 700 ms, or
    // until the token is stopped (then it returns at once, normally). `progress` gets the
    // running names and the seconds waited. A worker calls it; WaitForTreeAsync wraps it.
    static void WaitForTree(uint32_t pid, std::stop_token token,
                            const std::function<void(const std::wstring&)>& progress = {});

    // Runs a console tool hidden, in the system folder, with both output streams captured.
    // timeoutMs < 0 waits without limit. Never throws; a run that fails after the start ends
    // the tool with everything it started.
    [[nodiscard]] static RunResult Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs,
                                       bool utf8);
    // The same; stopping the token ends the tool with everything it started, at once.
    [[nodiscard]] static RunResult Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs,
                                       bool utf8, std::stop_token stop);
    // How Run waits for its tool and the tool's output (WaitForMultipleObjects). Tests replace
    // it to see a failed wait handled: the real one fails only on a broken handle.
    using WaitFunction = std::function<DWORD(DWORD count, const HANDLE* handles, DWORD milliseconds)>;
    [[nodiscard]] static RunResult Run(const std::wstring& file, std::wstring_view arguments, int32_t timeoutMs,
                                       bool utf8, const WaitFunction& wait);
    // How a tool writes its redirected output; a byte-order mark at its start decides instead.
    enum class OutputEncoding { ConsoleCodePage, Utf8, Utf16Le };
    struct StreamOptions {
        int32_t TimeoutMs = -1;  // < 0: no time-out
        OutputEncoding Encoding = OutputEncoding::ConsoleCodePage;
        std::stop_token Stop;  // ends the tool with everything it started, at once
        // After the tool has ended and its output has been read for OutputDrainLimit, end what it
        // left running with the output still open, instead of leaving it unseen.
        bool EndTreeAfterDrain = false;
    };
    struct StreamResult {
        int32_t ExitCode = -1;  // -1 when the tool was ended or its code could not be read
        bool Started = false;
        bool TimedOut = false;
        bool Stopped = false;  // the stop token ended it
    };
    using LineSink = std::function<void(std::wstring line)>;
    // Runs a console tool hidden, in the system folder, and hands each line of both output
    // streams to `line` as it arrives, in arrival order, on the calling thread. Nothing, or why
    // the tool could not be started or waited for. Does not throw of its own.
    [[nodiscard]] static std::optional<std::wstring> Stream(const std::wstring& file, std::wstring_view arguments,
                                                            const StreamOptions& options, const LineSink& line,
                                                            StreamResult& result);
    // The most output Run keeps; a tool that prints until its time-out must not fill memory.
    static constexpr size_t MaxOutputChars = size_t{4} << 20;
    // After the tool has ended, its output is read at most this much longer: a descendant that
    // keeps the pipe open must not hold the caller.
    static constexpr std::chrono::milliseconds OutputDrainLimit{2000};

    [[nodiscard]] static const std::wstring& PowerShellExe();
    // Windows PowerShell with the script encoded, UTF-8 output, no progress records, and going
    // on after non-terminating errors.
    [[nodiscard]] static RunResult PowerShell(std::wstring_view script, int32_t timeoutMs, std::stop_token stop = {});
    [[nodiscard]] static std::wstring PowerShellArguments(std::wstring_view script);

    struct OpenResult {
        std::optional<std::wstring> Error;  // nothing when it was opened
        UniqueHandle Process;               // when the start gave one
    };
    // Opens a program, document, folder or address through the shell. Documents, folders and
    // addresses open only with the desktop user's normal rights, through the desktop shell, so
    // that no browser or viewer runs as administrator: without that shell they are not opened
    // at all. Programs (the Windows tools) start elevated like this program. Only addresses
    // and full paths are opened: nothing is found through the shell's search.
    [[nodiscard]] static OpenResult OpenShell(const std::wstring& file, std::wstring_view arguments = {});
    // How OpenShell asks the desktop shell to open something as the desktop user; false when
    // it could not. Tests replace it: Wine's desktop cannot be made to accept or refuse at will.
    using DesktopStart = std::function<bool(const std::wstring& file, std::wstring_view arguments)>;
    [[nodiscard]] static OpenResult OpenShell(const std::wstring& file, std::wstring_view arguments,
                                              const DesktopStart& desktop);
    [[nodiscard]] static bool OpensAsDesktopUser(std::wstring_view file);
    // Explorer at a folder, or at a file's folder with the file selected; nothing for a path
    // that does not exist.
    static void ShowInExplorer(const std::wstring& path);
    [[nodiscard]] static std::optional<std::wstring> ExplorerArguments(const std::wstring& path);
    // The registry editor opened at the key (through its "LastKey" value).
    static UniqueHandle OpenRegedit(const RegLoc& key);
    [[nodiscard]] static std::wstring RegeditLastKey(const RegLoc& key);
};

}  // namespace Vantorel::Core
