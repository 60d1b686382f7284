#include "core/uninstall/UninstallRunner.h"

#include "core/AppLog.h"
#include "core/BackupSession.h"
#include "core/support/Cancel.h"
#include "core/Handles.h"
#include "core/support/Invariant.h"
#include "core/LocalFile.h"
#include "core/PathUtil.h"
#include "core/Processes.h"
#include "core/support/Text.h"
#include "core/uninstall/UninstallerStart.h"
#include "core/WinError.h"

#include <thread>

namespace Vantorel::Core {
namespace {

using Invariant::Integer;

constexpr std::wstring_view kInnoSwitch = L"/VERYSILENT /SUPPRESSMSGBOXES /NORESTART";

bool IsPath(std::wstring_view name) { return name.find_first_of(L"\\/:") != std::wstring_view::npos; }

std::wstring FileName(std::wstring_view path) {
    const size_t slash = path.find_last_of(L"\\/");
    return std::wstring(slash == std::wstring_view::npos ? path : path.substr(slash + 1));
}

// The system folder's copy of a bare tool name such as "MsiExec.exe" or "rundll32".
std::optional<std::wstring> InSystemFolder(std::wstring_view name) {
    std::wstring candidate = PathUtil::Combine(PathUtil::System32(), name);
    if (!Text::IEndsWith(name, L".exe")) candidate += L".exe";
    if (PathUtil::FileExists(candidate)) return candidate;
    return std::nullopt;
}

// Sets `stop` when the given time has passed, unless it is itself stopped first.
class Timer {
public:
    Timer(std::chrono::seconds after, std::stop_source& expired, std::stop_source& stop)
        : thread_([after, &expired, &stop](std::stop_token own) {
              if (SleepFor(after, own)) {
                  expired.request_stop();
                  stop.request_stop();
              }
          }) {}

private:
    std::jthread thread_;
};

bool KeyIsGone(const RegLoc& key) {
    UniqueKey handle;
    return ::RegOpenKeyExW(key.HiveKey(), key.Path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, handle.put()) ==
           ERROR_FILE_NOT_FOUND;
}

}  // namespace

std::wstring UninstallRunner::ArgsAfter(std::wstring_view command, std::wstring_view executable) {
    const std::wstring_view text = Text::TrimStart(command);
    std::wstring_view rest;
    if (!text.empty() && text.front() == L'"') {
        const size_t close = text.find(L'"', 1);
        if (close != std::wstring_view::npos) rest = text.substr(close + 1);
    } else if (!executable.empty() && Text::IStartsWith(text, executable)) {
        rest = text.substr(executable.size());
    } else if (const std::wstring_view stem = executable.substr(0, executable.size() - std::min<size_t>(4, executable.size()));
               Text::IEndsWith(executable, L".exe") && !stem.empty() && Text::IStartsWith(text, stem) &&
               (text.size() == stem.size() || Text::IsWhiteSpace(text[stem.size()]))) {
        // Found only by adding ".exe": the arguments follow the name as written.
        rest = text.substr(stem.size());
    } else {
        const size_t exe = Text::IFind(text, L".exe");
        if (exe != std::wstring_view::npos && exe > 0) rest = text.substr(exe + 4);
    }
    return std::wstring(Text::Trim(rest));
}

std::wstring UninstallRunner::GuessSilentSwitch(const std::wstring& executablePath) {
    try {
        const std::wstring name = Text::ToLower(FileName(executablePath));
        if (name.size() >= 6 && name.starts_with(L"unins0")) return std::wstring(kInnoSwitch);
        const auto bytes = LocalFile::ReadStart(executablePath, MaxProbeBytes);
        if (!bytes) return {};
        const std::string_view text(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        // NSIS first: a file that names both makers is an NSIS uninstaller.
        if (text.find("Nullsoft") != std::string_view::npos || text.find("NSIS") != std::string_view::npos) return L"/S";
        if (text.find("Inno Setup") != std::string_view::npos) return std::wstring(kInnoSwitch);
        return {};
    } catch (...) {
        return {};
    }
}

std::wstring UninstallRunner::SafeDir(const std::wstring& executable) {
    try {
        if (IsPath(executable)) {
            const size_t slash = executable.find_last_of(L"\\/");
            if (slash != std::wstring::npos) {
                std::wstring folder = executable.substr(0, slash);
                if (folder.size() == 2 && folder[1] == L':') folder += L'\\';
                if (PathUtil::FolderExists(folder)) return folder;
            }
        }
    } catch (...) {
    }
    return PathUtil::System32();
}

std::optional<UninstallCommand> UninstallRunner::BuildCommand(const ProgramEntry& entry, bool quiet) {
    if (entry.IsMsi && !entry.ProductCode.empty()) {
        return UninstallCommand{PathUtil::Combine(PathUtil::System32(), L"msiexec.exe"),
                                L"/X" + entry.ProductCode + (quiet ? L" /qn /norestart" : L" /norestart")};
    }
    const bool useQuiet = quiet && !Text::IsBlank(entry.QuietUninstallString);
    const std::wstring& text = useQuiet ? entry.QuietUninstallString : entry.UninstallString;
    if (Text::IsBlank(text)) return std::nullopt;

    const std::wstring expanded = PathUtil::Expand(Text::Trim(text), entry.Is64());
    auto executable = PathUtil::ExtractExecutable(expanded, entry.Is64());
    if (!executable || executable->empty()) return std::nullopt;
    UninstallCommand command{*executable, ArgsAfter(expanded, *executable)};

    if (!IsPath(command.Executable)) {
        auto system = InSystemFolder(command.Executable);
        if (!system) return std::nullopt;
        command.Executable = std::move(*system);
    } else {
        // Only a full local path: a relative one would be found through the current folder.
        auto normal = PathUtil::Normalize(command.Executable);
        if (!normal || !PathUtil::FileExists(*normal)) return std::nullopt;
        command.Executable = std::move(*normal);
    }
    if (quiet && !useQuiet)
        command.Arguments = std::wstring(Text::Trim(command.Arguments + L" " + GuessSilentSwitch(command.Executable)));
    return command;
}

RunResult UninstallRunner::Run(const ProgramEntry& entry, bool quiet, std::stop_token token,
                               const std::function<void(const std::wstring&)>& progress, int32_t timeoutSeconds) {
    static const UninstallerLauncher real = UninstallerLauncher::Real();
    return Run(entry, quiet, std::move(token), progress, timeoutSeconds, real);
}

RunResult UninstallRunner::Run(const ProgramEntry& entry, bool quiet, std::stop_token token,
                               const std::function<void(const std::wstring&)>& progress, int32_t timeoutSeconds,
                               const UninstallerLauncher& launcher) {
    RunResult result;
    try {
        const auto command = BuildCommand(entry, quiet);
        if (!command) {
            result.Status = RunStatus::NotFound;
            result.Error = L"uninstaller not found";
            return result;
        }
        result.Command = L"\"" + command->Executable + L"\" " + command->Arguments;
        AppLog::Write(L"Run uninstaller for " + entry.DisplayName + L": " + *result.Command);

        StartedUninstaller started = StartUninstaller(entry, *command, launcher);
        if (!started.Process) {
            result.Status = RunStatus::StartFailed;
            result.Error = started.Error.value_or(L"process did not start");
            return result;
        }
        const DWORD pid = ::GetProcessId(started.Process.get());

        std::stop_source stop, expired;
        const std::stop_callback onCancel(token, [&stop] { stop.request_stop(); });
        std::optional<Timer> timer;
        if (quiet && timeoutSeconds > 0) timer.emplace(std::chrono::seconds(timeoutSeconds), expired, stop);
        Processes::WaitForTree(pid, stop.get_token(), progress);
        timer.reset();

        if (token.stop_requested()) {
            result.Status = RunStatus::Cancelled;
            return result;
        }
        if (expired.stop_requested()) {
            result.Status = RunStatus::TimedOut;
            result.Error = L"timed out after " + Integer(timeoutSeconds) + L"s";
            AppLog::Write(L"Uninstaller timed out for " + entry.DisplayName + L" (" + Integer(timeoutSeconds) + L"s)");
            return result;
        }
        DWORD code = 0;
        if (::WaitForSingleObject(started.Process.get(), 0) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(started.Process.get(), &code))
            result.ExitCode = static_cast<int32_t>(code);
        result.Status = RunStatus::Finished;
        AppLog::Write(L"Uninstaller finished for " + entry.DisplayName + L" (exit " + Integer(result.ExitCode) + L")");
        return result;
    } catch (const std::exception& e) {
        result.Status = RunStatus::StartFailed;
        result.Error = Text::FromUtf8(e.what());
        return result;
    }
}

std::optional<std::wstring> UninstallRunner::RemoveEntry(const ProgramEntry& entry) {
    const RegLoc& key = entry.Location;
    const std::wstring name = key.HiveShort() + L"\\" + key.Path;
    try {
        if (key.Path.empty() || key.Parent().Path.empty()) return L"Refused: " + name + L" is not an uninstall entry.";
        BackupSession backup(L"Entry " + entry.DisplayName);
        if (!backup.SaveKey(key)) {
            backup.Info() += L"! RegistryKey: " + name + L"\r\n";
            backup.Commit();
            return L"The entry could not be backed up, so it was not removed: " + name;
        }
        backup.Info() += L"- RegistryKey: " + name + L"\r\n";
        backup.Commit();

        if (const UniqueKey parent = key.Parent().Open(true)) {
            const std::wstring leaf = key.Leaf();
            LONG rc = ::RegDeleteTreeW(parent.get(), leaf.c_str());
            if (rc == ERROR_SUCCESS && !KeyIsGone(key)) rc = ::RegDeleteKeyExW(parent.get(), leaf.c_str(), KEY_WOW64_64KEY, 0);
            if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND && !KeyIsGone(key))
                return L"Could not remove " + name + L": " + ErrorMessage(static_cast<DWORD>(rc));
        }
        // Parts of a tree can resist deletion while the call still removes the rest.
        if (!KeyIsGone(key)) return L"Could not remove " + name + L".";
        AppLog::Write(L"Removed entry " + name);
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
