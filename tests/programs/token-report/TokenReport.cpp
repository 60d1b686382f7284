// Stands in for an uninstaller that tells with which rights it was started.
//   token-report <file> [variable]
// writes to <file> (UTF-8) one fact a line and exits with code 0:
//   group <SID> enabled|deny-only|disabled
//   privilege <name>
//   integrity <SID>
//   administrator yes|no        a member of Administrators, as Windows checks it
//   folder <its working folder>
//   variable <name>=<value>     or "variable <name> absent": what its environment holds
#include "core/base/Handles.h"
#include "core/base/TokenInfo.h"
#include "core/support/Text.h"

#include <windows.h>

#include <string>
#include <vector>

namespace {

using namespace Vantorel::Core;

std::wstring GroupState(DWORD attributes) {
    if (attributes & SE_GROUP_USE_FOR_DENY_ONLY) return L"deny-only";
    return (attributes & SE_GROUP_ENABLED) ? L"enabled" : L"disabled";
}

std::wstring Facts(const std::wstring& variable) {
    std::wstring facts;
    UniqueHandle token;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, token.put())) return facts;
    const auto groupBytes = ReadTokenInformation(token.get(), TokenGroups);
    if (!groupBytes.empty()) {
        const auto& groups = *reinterpret_cast<const TOKEN_GROUPS*>(groupBytes.data());
        for (DWORD i = 0; i < groups.GroupCount; ++i)
            facts += L"group " + SidText(groups.Groups[i].Sid).value_or(L"?") + L" " +
                     GroupState(groups.Groups[i].Attributes) + L"\n";
    }
    const auto privilegeBytes = ReadTokenInformation(token.get(), TokenPrivileges);
    if (!privilegeBytes.empty()) {
        const auto& privileges = *reinterpret_cast<const TOKEN_PRIVILEGES*>(privilegeBytes.data());
        for (DWORD i = 0; i < privileges.PrivilegeCount; ++i) {
            wchar_t name[128];
            DWORD length = ARRAYSIZE(name);
            LUID luid = privileges.Privileges[i].Luid;
            if (::LookupPrivilegeNameW(nullptr, &luid, name, &length))
                facts += L"privilege " + std::wstring(name, length) + L"\n";
        }
    }
    const auto label = ReadTokenInformation(token.get(), TokenIntegrityLevel);
    if (!label.empty()) {
        const PSID level = reinterpret_cast<const TOKEN_MANDATORY_LABEL*>(label.data())->Label.Sid;
        facts += L"integrity " + SidText(level).value_or(L"?") + L"\n";
    }
    BYTE administrators[SECURITY_MAX_SID_SIZE];
    DWORD size = sizeof(administrators);
    BOOL member = FALSE;
    if (::CreateWellKnownSid(WinBuiltinAdministratorsSid, nullptr, administrators, &size) &&
        ::CheckTokenMembership(nullptr, administrators, &member))
        facts += std::wstring(L"administrator ") + (member ? L"yes" : L"no") + L"\n";
    wchar_t folder[MAX_PATH];
    if (const DWORD length = ::GetCurrentDirectoryW(MAX_PATH, folder); length > 0 && length < MAX_PATH)
        facts += L"folder " + std::wstring(folder, length) + L"\n";
    if (!variable.empty()) {
        std::wstring value(32767, L'\0');
        const DWORD length =
            ::GetEnvironmentVariableW(variable.c_str(), value.data(), static_cast<DWORD>(value.size()));
        facts += length > 0 ? L"variable " + variable + L"=" + value.substr(0, length) + L"\n"
                            : L"variable " + variable + L" absent\n";
    }
    return facts;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) return 1;
    const std::string text = Text::ToUtf8(Facts(argc > 2 ? argv[2] : L""));
    const UniqueFileHandle file(
        ::CreateFileW(argv[1], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
    DWORD written = 0;
    if (!file || !::WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr)) return 1;
    return 0;
}
