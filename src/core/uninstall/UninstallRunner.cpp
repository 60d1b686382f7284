#include "core/uninstall/UninstallRunner.h"

#include "core/base/AppLog.h"
#include "core/backups/BackupSession.h"
#include "core/registry/Reg.h"
#include "core/support/Cancel.h"
#include "core/base/Handles.h"
#include "core/support/Invariant.h"
#include "core/base/LocalFile.h"
#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "core/uninstall/UninstallerStart.h"
#include "core/base/WinError.h"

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
    return UninstallCommands::ArgsAfter(command, executable);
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
    // The machine as the runner sees it.
    class WindowsHost final : public CommandHost {
    public:
        std::wstring Expand(std::wstring_view text, bool is64) const override { return PathUtil::Expand(text, is64); }
        bool FileExists(std::wstring_view path) const override { return PathUtil::FileExists(path); }
        std::wstring System32() const override { return PathUtil::System32(); }
        std::wstring GuessSilentSwitch(const std::wstring& executable) const override {
            return UninstallRunner::GuessSilentSwitch(executable);
        }
    };
    return UninstallCommands::Build(
        {entry.IsMsi, entry.ProductCode, entry.UninstallString, entry.QuietUninstallString, entry.Is64()}, quiet,
        WindowsHost());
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
        AppLog::Write(L"Run uninstaller for " + Text::OneLine(entry.DisplayName) + L": " + Text::OneLine(*result.Command));

        StartedUninstaller started = StartUninstaller(entry, *command, launcher);
        if (!started.Process) {
            result.Status = RunStatus::StartFailed;
            result.Error = started.Error.value_or(L"process did not start");
            // The line above says it was to run: this one says it did not, and why.
            AppLog::Write(L"Uninstaller could not run for " + Text::OneLine(entry.DisplayName) + L": " +
                          Text::OneLine(*result.Error));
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
            AppLog::Write(L"Uninstaller timed out for " + Text::OneLine(entry.DisplayName) + L" (" + Integer(timeoutSeconds) + L"s)");
            return result;
        }
        DWORD code = 0;
        if (::WaitForSingleObject(started.Process.get(), 0) == WAIT_OBJECT_0 &&
            ::GetExitCodeProcess(started.Process.get(), &code))
            result.ExitCode = static_cast<int32_t>(code);
        result.Status = RunStatus::Finished;
        AppLog::Write(L"Uninstaller finished for " + Text::OneLine(entry.DisplayName) + L" (exit " + Integer(result.ExitCode) + L")");
        return result;
    } catch (const std::exception& e) {
        result.Status = RunStatus::StartFailed;
        result.Error = Text::FromUtf8(e.what());
        return result;
    }
}

std::optional<std::wstring> UninstallRunner::RemoveEntry(const ProgramEntry& entry) {
    const RegLoc& key = entry.Location;
    // A key name may hold any character but the backslash, line breaks included.
    const std::wstring name = Text::OneLine(key.HiveShort() + L"\\" + key.Path);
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

        if (const LONG rc = Reg::DeleteTree(key); rc != ERROR_SUCCESS && !KeyIsGone(key))
            return L"Could not remove " + name + L": " + ErrorMessage(static_cast<DWORD>(rc));
        // Parts of a tree can resist deletion while the call still removes the rest.
        if (!KeyIsGone(key)) return L"Could not remove " + name + L".";
        AppLog::Write(L"Removed entry " + name);
        return std::nullopt;
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
