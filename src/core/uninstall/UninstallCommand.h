#pragma once
// How an installed program's registration becomes the command line of its own uninstaller.
// Pure rules over the registration's texts; what they need to know of the machine (files,
// environment, the system folder, the uninstaller's maker) comes through CommandHost, which
// the runner answers from Windows itself.

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

struct UninstallCommand {
    std::wstring Executable;  // always a full path
    std::wstring Arguments;
};

// The fields of a registration that name its uninstaller.
struct UninstallSource {
    bool IsMsi = false;
    std::wstring ProductCode;
    std::wstring UninstallString;
    std::wstring QuietUninstallString;
    bool Is64 = true;
};

class CommandHost {
public:
    virtual ~CommandHost() = default;
    [[nodiscard]] virtual std::wstring Expand(std::wstring_view text, bool is64) const = 0;
    [[nodiscard]] virtual bool FileExists(std::wstring_view path) const = 0;
    [[nodiscard]] virtual std::wstring System32() const = 0;
    // "/S", "/VERYSILENT /SUPPRESSMSGBOXES /NORESTART" or nothing, from the uninstaller's maker.
    [[nodiscard]] virtual std::wstring GuessSilentSwitch(const std::wstring& executable) const = 0;
};

namespace UninstallCommands {

// Nothing when no uninstaller can be found. A Windows Installer product runs the system
// folder's msiexec.exe with its product code. Otherwise the executable of the (quiet, when
// asked and present) uninstall command: a full local path that exists, or a bare name that the
// system folder holds; a bare name is never left to Windows' search, where a file planted in
// the current or the program's folder would run as administrator. Text after a NUL is not
// part of a command: neither part of the result holds one, and the executable holds no other
// control character either.
[[nodiscard]] std::optional<UninstallCommand> Build(const UninstallSource& source, bool quiet, const CommandHost& host);

// The argument part of a command line whose executable is `executable`.
[[nodiscard]] std::wstring ArgsAfter(std::wstring_view command, std::wstring_view executable);

}  // namespace UninstallCommands

}  // namespace Vantorel::Core
