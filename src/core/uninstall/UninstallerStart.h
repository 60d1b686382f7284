#pragma once
// How an uninstaller is started. A program installed for one user keeps its registration in
// that user's hive and its files in that user's profile, which any unelevated process of the
// user may change: its command runs with the user's normal rights, as Windows' own Settings
// app runs it, never as administrator. Everything else (machine-wide programs, and Windows
// Installer products, whose msiexec command is made here from the product code) runs as
// administrator.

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

// The ways to start, replaceable by tests: under Wine no desktop shell lends its rights.
struct UninstallerLauncher {
    using Start = std::function<StartedUninstaller(const UninstallCommand& command, const std::wstring& folder)>;
    Start AsAdministrator;
    // With the rights of the desktop shell's user (the signed-in user, not elevated).
    Start AsDesktopUser;
    // With the normal rights of the user this program runs as: a limited token made from this
    // program's own (core/shell/LimitedToken.h). Starts nothing when that cannot be made.
    Start AsOwnUser;
    // The SID of the desktop shell's user; nothing when there is no desktop shell.
    std::function<std::optional<std::wstring>()> DesktopUserSid;
    // The SID of the user this program runs as.
    std::function<std::optional<std::wstring>()> OwnUserSid;
    static UninstallerLauncher Real();
};

[[nodiscard]] bool RunsWithUserRights(const ProgramEntry& entry);

// Starts the command the way the entry calls for. Another user's program is not started
// (it would run with the signed-in user's rights, in a profile that is not theirs). Without a
// desktop shell (a session started without Explorer, or while Explorer restarts) there are no
// rights to lend: a program of the user this program runs as then runs with that user's
// normal rights made from this program's own token, or not at all.
[[nodiscard]] StartedUninstaller StartUninstaller(const ProgramEntry& entry, const UninstallCommand& command,
                                                  const UninstallerLauncher& launcher);

}  // namespace Vantorel::Core
