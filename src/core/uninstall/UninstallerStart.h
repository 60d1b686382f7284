#pragma once
// How an uninstaller is started. A program installed for one user keeps its registration in
// that user's hive, which the user may change without elevation: its command runs with the
// signed-in user's normal rights, as Windows' own Settings app runs it, never as
// administrator. Everything else (machine-wide programs, and Windows Installer products,
// whose msiexec command is made here from the product code) runs as administrator.

#include "core/base/Handles.h"
#include "core/uninstall/ProgramEntry.h"

#include <functional>
#include <optional>
#include <string>

namespace Vantorel::Core {

struct UninstallCommand;

struct StartedUninstaller {
    UniqueHandle Process;
    std::optional<std::wstring> Error;  // why it did not start
};

// The ways to start, replaceable by tests: under Wine every process is an administrator and
// no desktop shell lends its rights.
struct UninstallerLauncher {
    using Start = std::function<StartedUninstaller(const UninstallCommand& command, const std::wstring& folder)>;
    Start AsAdministrator;
    // With the rights of the desktop shell's user (the signed-in user, not elevated).
    Start AsDesktopUser;
    // The SID of the desktop shell's user; nothing when there is no desktop shell.
    std::function<std::optional<std::wstring>()> DesktopUserSid;
    // The SID of the user this program runs as.
    std::function<std::optional<std::wstring>()> OwnUserSid;
    static UninstallerLauncher Real();
};

[[nodiscard]] bool RunsWithUserRights(const ProgramEntry& entry);

// Starts the command the way the entry calls for. Another user's program is not started
// (it would run with the signed-in user's rights, in a profile that is not theirs). Without a
// desktop shell (a session started without Explorer) there are no rights to lend: a program
// of the user this program runs as then runs as that user, as this program does.
[[nodiscard]] StartedUninstaller StartUninstaller(const ProgramEntry& entry, const UninstallCommand& command,
                                                  const UninstallerLauncher& launcher);

}  // namespace Vantorel::Core
