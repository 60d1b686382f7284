#pragma once
// Runs an installed program's own uninstaller as its registration describes it, and waits
// until the uninstaller and every process it started have ended; removes a broken
// registration alone after backing it up.

#include "core/uninstall/ProgramEntry.h"
#include "core/uninstall/RunResult.h"
#include "core/uninstall/UninstallCommand.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace Vantorel::Core {

struct UninstallerLauncher;

class UninstallRunner {
public:
    // The wizard's limit for a silent uninstaller; in normal mode only the user ends the wait.
    static constexpr int32_t SilentTimeoutSeconds = 300;
    // How much of an uninstaller is searched for its maker's name.
    static constexpr size_t MaxProbeBytes = 4u << 20;

    // Nothing when no uninstaller can be found; the rules are UninstallCommands::Build's.
    [[nodiscard]] static std::optional<UninstallCommand> BuildCommand(const ProgramEntry& entry, bool quiet);
    [[nodiscard]] static std::wstring ArgsAfter(std::wstring_view command, std::wstring_view executable);
    // "/S" for NSIS, "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART" for Inno Setup, else empty.
    [[nodiscard]] static std::wstring GuessSilentSwitch(const std::wstring& executablePath);
    [[nodiscard]] static std::wstring SafeDir(const std::wstring& executable);

    // Starts the uninstaller with its own window and blocks until its whole process tree has
    // ended, `token` is stopped (Cancelled) or, in quiet mode with timeoutSeconds > 0, the time
    // is up (TimedOut); in both of those cases the uninstaller is left running. A worker task
    // runs it; `progress` is called on that worker. Never throws.
    // A program installed for one user runs with the signed-in user's normal rights (see
    // UninstallerStart.h); `launcher` starts it.
    [[nodiscard]] static RunResult Run(const ProgramEntry& entry, bool quiet, std::stop_token token,
                                       const std::function<void(const std::wstring&)>& progress,
                                       int32_t timeoutSeconds);
    [[nodiscard]] static RunResult Run(const ProgramEntry& entry, bool quiet, std::stop_token token,
                                       const std::function<void(const std::wstring&)>& progress,
                                       int32_t timeoutSeconds, const UninstallerLauncher& launcher);

    // Removes the registration key with its subtree after saving it in a backup. Nothing on
    // success (also when the key was already gone), else why it is still there.
    [[nodiscard]] static std::optional<std::wstring> RemoveEntry(const ProgramEntry& entry);
};

}  // namespace Vantorel::Core
