#include "core/shell/AdminElevation.h"

#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/support/Text.h"
#include "core/base/WinError.h"

#include <shellapi.h>

#include <algorithm>
#include <exception>

namespace Vantorel::Core {
namespace {

constexpr const wchar_t* kCaption = L"Vantorel";

DWORD StartElevatedThroughShell(const std::wstring& exe, const std::wstring& arguments, const std::wstring& folder) {
    SHELLEXECUTEINFOW info{};
    info.cbSize = sizeof(info);
    info.fMask = SEE_MASK_NOCLOSEPROCESS | SEE_MASK_FLAG_NO_UI;
    info.lpVerb = L"runas";
    info.lpFile = exe.c_str();
    info.lpParameters = arguments.c_str();
    info.lpDirectory = folder.empty() ? nullptr : folder.c_str();
    info.nShow = SW_SHOWNORMAL;
    if (!::ShellExecuteExW(&info)) return ::GetLastError();
    UniqueHandle process(info.hProcess);  // not waited for
    return ERROR_SUCCESS;
}

std::wstring FolderOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L"\\/");
    return slash == std::wstring::npos ? std::wstring() : path.substr(0, slash);
}

}  // namespace

AdminElevation::System AdminElevation::System::Real() {
    return System{
        [] { return AdminElevation::IsAdministrator(); },
        [] { return AppPaths::ExecutablePath(); },
        StartElevatedThroughShell,
        [](const std::wstring& text) { ::MessageBoxW(nullptr, text.c_str(), kCaption, MB_ICONWARNING); },
    };
}

bool AdminElevation::Ensure(const std::vector<std::wstring>& args) { return Ensure(args, System::Real()); }

bool AdminElevation::Ensure(const std::vector<std::wstring>& args, const System& system) {
    try {
        if (system.IsAdministrator()) return true;
        if (std::find(args.begin(), args.end(), std::wstring(Switch)) != args.end()) {
            system.Warn(
                L"Windows did not grant Administrator rights. Please open Vantorel with 'Run as administrator'.\r\n"
                L"Windows chưa cấp quyền Administrator. Hãy mở ứng dụng bằng 'Run as administrator'.");
            return false;
        }
        const std::wstring exe = system.ExecutablePath();
        if (exe.empty()) return false;
        std::wstring arguments;
        for (const auto& arg : args) {
            if (arg == Switch) continue;
            arguments += Quote(arg) + L" ";
        }
        arguments += Quote(Switch);
        const DWORD error = system.StartElevated(exe, arguments, FolderOf(exe));
        if (error == ERROR_SUCCESS || error == ERROR_CANCELLED) return false;  // 1223: the prompt was declined
        system.Warn(L"Could not open the app as Administrator.\r\nKhông thể mở ứng dụng bằng quyền Administrator.\r\n" +
                    ErrorMessage(error));
        return false;
    } catch (const std::exception& e) {
        system.Warn(L"Could not verify or obtain Administrator rights.\r\n" + Text::FromUtf8(e.what()));
        return false;
    } catch (...) {
        system.Warn(L"Could not verify or obtain Administrator rights.\r\nUnknown error.");
        return false;
    }
}

bool AdminElevation::IsAdministrator() {
    SID_IDENTIFIER_AUTHORITY authority = SECURITY_NT_AUTHORITY;
    PSID administrators = nullptr;
    if (!::AllocateAndInitializeSid(&authority, 2, SECURITY_BUILTIN_DOMAIN_RID, DOMAIN_ALIAS_RID_ADMINS, 0, 0, 0, 0, 0,
                                    0, &administrators))
        return false;
    BOOL member = FALSE;
    // With a null token, the check uses the thread's effective token: a filtered (not
    // elevated) token has the group only for deny and so is not a member.
    const BOOL ok = ::CheckTokenMembership(nullptr, administrators, &member);
    ::FreeSid(administrators);
    return ok && member;
}

std::wstring AdminElevation::Quote(std::wstring_view argument) {
    std::wstring out = L"\"";
    size_t backslashes = 0;
    for (wchar_t c : argument) {
        if (c == L'\\') {
            ++backslashes;
            continue;
        }
        out.append(c == L'"' ? backslashes * 2 + 1 : backslashes, L'\\');
        out.push_back(c);
        backslashes = 0;
    }
    out.append(backslashes * 2, L'\\');
    out.push_back(L'"');
    return out;
}

}  // namespace Vantorel::Core
