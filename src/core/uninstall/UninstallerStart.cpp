#include "core/uninstall/UninstallerStart.h"

#include "core/base/TokenInfo.h"
#include "core/base/WinError.h"
#include "core/registry/Reg.h"
#include "core/shell/LimitedToken.h"
#include "core/support/Text.h"
#include "core/uninstall/UninstallRunner.h"

#include <shellapi.h>
#include <userenv.h>

#include <memory>
#include <vector>

namespace Vantorel::Core {
namespace {

std::wstring CommandLine(const UninstallCommand& command) {
    return L"\"" + command.Executable + L"\" " + command.Arguments;
}

StartedUninstaller StartElevated(const UninstallCommand& command, const std::wstring& folder) {
    std::wstring line = CommandLine(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    // The application name is a full path, so Windows searches nowhere for it.
    if (::CreateProcessW(command.Executable.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(),
                         &startup, &info)) {
        UniqueHandle thread(info.hThread);
        return {UniqueHandle(info.hProcess), std::nullopt};
    }
    const std::wstring firstError = ErrorMessage(::GetLastError());
    // What CreateProcess cannot start (a script, a document) may still open through its file type.
    SHELLEXECUTEINFOW shell{};
    shell.cbSize = sizeof(shell);
    shell.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI | SEE_MASK_NOASYNC;
    shell.lpFile = command.Executable.c_str();
    shell.lpParameters = command.Arguments.c_str();
    shell.lpDirectory = folder.c_str();
    shell.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&shell)) return {UniqueHandle(), firstError};
    if (!shell.hProcess) return {UniqueHandle(), L"process did not start"};
    return {UniqueHandle(shell.hProcess), std::nullopt};
}

// The process of the desktop shell (Explorer), which runs with the signed-in user's normal rights.
UniqueHandle OpenDesktopShell(DWORD access) {
    const HWND shellWindow = ::GetShellWindow();
    DWORD pid = 0;
    if (!shellWindow || !::GetWindowThreadProcessId(shellWindow, &pid) || pid == 0) return {};
    return UniqueHandle(::OpenProcess(access, FALSE, pid));
}

std::optional<std::wstring> DesktopShellSid() {
    const UniqueHandle shell = OpenDesktopShell(PROCESS_QUERY_LIMITED_INFORMATION);
    UniqueHandle token;
    if (!shell || !::OpenProcessToken(shell.get(), TOKEN_QUERY, token.put())) return std::nullopt;
    const std::vector<unsigned char> user = ReadTokenInformation(token.get(), TokenUser);
    if (user.empty()) return std::nullopt;
    return SidText(reinterpret_cast<const TOKEN_USER*>(user.data())->User.Sid);
}

// A child of the desktop shell takes the shell's token: the signed-in user's, not elevated.
// The process handle comes back as with any start, so the wait covers its tree as usual.
StartedUninstaller StartAsDesktopUser(const UninstallCommand& command, const std::wstring& folder) {
    const UniqueHandle shell = OpenDesktopShell(PROCESS_CREATE_PROCESS);
    if (!shell) return {UniqueHandle(), L"no desktop shell to start it with the user's rights"};
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    std::vector<unsigned char> storage(size);
    auto* attributes = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage.data());
    if (!::InitializeProcThreadAttributeList(attributes, 1, 0, &size)) return {UniqueHandle(), ErrorMessage(::GetLastError())};
    HANDLE parent = shell.get();
    StartedUninstaller started;
    if (!::UpdateProcThreadAttribute(attributes, 0, PROC_THREAD_ATTRIBUTE_PARENT_PROCESS, &parent, sizeof(parent),
                                     nullptr, nullptr)) {
        started.Error = ErrorMessage(::GetLastError());
    } else {
        std::wstring line = CommandLine(command);
        STARTUPINFOEXW startup{};
        startup.StartupInfo.cb = sizeof(startup);
        startup.lpAttributeList = attributes;
        PROCESS_INFORMATION info{};
        if (::CreateProcessW(command.Executable.c_str(), line.data(), nullptr, nullptr, FALSE,
                             EXTENDED_STARTUPINFO_PRESENT, nullptr, folder.c_str(), &startup.StartupInfo, &info)) {
            UniqueHandle thread(info.hThread);
            started.Process = UniqueHandle(info.hProcess);
        } else {
            started.Error = ErrorMessage(::GetLastError());
        }
    }
    ::DeleteProcThreadAttributeList(attributes);
    return started;
}

constexpr const wchar_t* kUserRights = L"installed for one user, so it runs with that user's normal rights";

// With a limited token made from this program's own. There is no second try through the
// shell, as for an administrator's start: the shell would start it with this program's token.
StartedUninstaller StartAsOwnUser(const UninstallCommand& command, const std::wstring& folder) {
    const LimitedToken limited = LimitedToken::FromOwnToken();
    const std::wstring notGiven = kUserRights + std::wstring(L", which it could not be given: ");
    if (!limited.Token) return {UniqueHandle(), notGiven + limited.Error.value_or(L"")};
    // The user's own environment, as a new sign-in gives it, not this program's: whatever an
    // elevated start put there (a compatibility layer that elevates) stays out.
    void* block = nullptr;
    if (!::CreateEnvironmentBlock(&block, limited.Token.get(), FALSE))
        return {UniqueHandle(),
                notGiven + L"the user's environment could not be made: " + ErrorMessage(::GetLastError())};
    const std::unique_ptr<void, BOOL(WINAPI*)(LPVOID)> environment(block, ::DestroyEnvironmentBlock);
    std::wstring line = CommandLine(command);
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION info{};
    if (!::CreateProcessAsUserW(limited.Token.get(), command.Executable.c_str(), line.data(), nullptr, nullptr, FALSE,
                                CREATE_UNICODE_ENVIRONMENT, environment.get(), folder.c_str(), &startup, &info))
        return {UniqueHandle(),
                kUserRights + (L", and it could not start with them: " + ErrorMessage(::GetLastError()))};
    UniqueHandle thread(info.hThread);
    return {UniqueHandle(info.hProcess), std::nullopt};
}

}  // namespace

UninstallerLauncher UninstallerLauncher::Real() {
    return UninstallerLauncher{StartElevated, StartAsDesktopUser, StartAsOwnUser, DesktopShellSid,
                               [] { return Reg::CurrentSid(); }};
}

bool RunsWithUserRights(const ProgramEntry& entry) {
    // Installer products run as msiexec /X with the product code (see UninstallRunner::BuildCommand).
    const bool installerProduct = entry.IsMsi && !entry.ProductCode.empty();
    return entry.Scope == ProgramScope::User && !installerProduct;
}

StartedUninstaller StartUninstaller(const ProgramEntry& entry, const UninstallCommand& command,
                                    const UninstallerLauncher& launcher) {
    const std::wstring folder = UninstallRunner::SafeDir(command.Executable);
    if (!RunsWithUserRights(entry)) return launcher.AsAdministrator(command, folder);
    const auto desktopUser = launcher.DesktopUserSid();
    if (!desktopUser) {
        const auto ownUser = launcher.OwnUserSid();
        if (ownUser && !entry.UserSid.empty() && Text::IEquals(*ownUser, entry.UserSid))
            return launcher.AsOwnUser(command, folder);
        return {UniqueHandle(), L"installed for one user, so it runs with that user's rights, but no signed-in "
                                L"desktop user was found, and this program runs as another user"};
    }
    if (!entry.UserSid.empty() && !Text::IEquals(*desktopUser, entry.UserSid))
        return {UniqueHandle(), L"installed for another user account (" + entry.UserSid +
                                    L"): sign in as that user to uninstall it"};
    return launcher.AsDesktopUser(command, folder);
}

}  // namespace Vantorel::Core
