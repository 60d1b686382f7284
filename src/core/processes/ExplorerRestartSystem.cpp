// Restarting Windows Explorer: the shells of this session are ended and a new one is started
// with the token one of them had, which carries the signed-in user's normal rights.
#include "core/processes/ExplorerRestart.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/base/WinError.h"
#include "core/processes/Processes.h"
#include "core/support/Text.h"

#include <userenv.h>

#include <algorithm>
#include <vector>

namespace Vantorel::Core {
namespace {

constexpr DWORD kEndWaitMs = 5000;
constexpr DWORD kSettleMs = 500;

struct TokenFacts {
    TokenRights Rights = TokenRights::Unreadable;
    std::vector<uint8_t> User;  // the SID's bytes
};

TokenFacts ReadToken(HANDLE token) {
    TokenFacts facts;
    TOKEN_ELEVATION_TYPE type{};
    DWORD size = 0;
    if (!::GetTokenInformation(token, TokenElevationType, &type, sizeof(type), &size)) return facts;
    facts.Rights = type == TokenElevationTypeLimited ? TokenRights::Limited
                   : type == TokenElevationTypeFull  ? TokenRights::Elevated
                                                     : TokenRights::Plain;
    ::GetTokenInformation(token, TokenUser, nullptr, 0, &size);
    std::vector<uint8_t> buffer(size);
    if (size > 0 && ::GetTokenInformation(token, TokenUser, buffer.data(), size, &size)) {
        const PSID sid = reinterpret_cast<TOKEN_USER*>(buffer.data())->User.Sid;
        const auto* bytes = static_cast<const uint8_t*>(sid);
        facts.User.assign(bytes, bytes + ::GetLengthSid(sid));
    }
    return facts;
}

UniqueHandle OpenToken(uint32_t pid, DWORD access) {
    UniqueHandle process(::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    UniqueHandle token;
    if (!process || !::OpenProcessToken(process.get(), access, token.put())) return {};
    return token;
}

uint32_t SessionOf(uint32_t pid) {
    DWORD session = 0;
    return ::ProcessIdToSessionId(pid, &session) ? session : UINT32_MAX;
}

std::vector<SessionProcess> ProcessesOfSession(uint32_t session, const std::vector<uint8_t>& ownUser) {
    DWORD shellPid = 0;
    if (const HWND shell = ::GetShellWindow()) ::GetWindowThreadProcessId(shell, &shellPid);
    std::vector<SessionProcess> list;
    for (const auto& p : Processes::Snapshot(false)) {
        if (p.Pid == ::GetCurrentProcessId() || SessionOf(p.Pid) != session) continue;
        SessionProcess facts{p.Pid, p.Name, session};
        if (const auto token = OpenToken(p.Pid, TOKEN_QUERY)) {
            const TokenFacts read = ReadToken(token.get());
            facts.Rights = read.Rights;
            facts.SameUser = !ownUser.empty() && read.User == ownUser;
        }
        facts.IsShell = p.Pid == shellPid;
        list.push_back(std::move(facts));
    }
    return list;
}

// A primary token with the given process's rights, for starting the new shell.
UniqueHandle BorrowToken(uint32_t pid) {
    const auto token = OpenToken(pid, TOKEN_DUPLICATE | TOKEN_QUERY);
    UniqueHandle primary;
    if (!token || !::DuplicateTokenEx(token.get(),
                                      TOKEN_QUERY | TOKEN_DUPLICATE | TOKEN_ASSIGN_PRIMARY | TOKEN_ADJUST_DEFAULT |
                                          TOKEN_ADJUST_SESSIONID,
                                      nullptr, SecurityImpersonation, TokenPrimary, primary.put()))
        return {};
    return primary;
}

void EndShells(const std::vector<uint32_t>& pids) {
    std::vector<UniqueHandle> ending;
    for (const uint32_t pid : pids) {
        UniqueHandle process(::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, pid));
        if (process && ::TerminateProcess(process.get(), 1)) ending.push_back(std::move(process));
    }
    // A shell still closing when the new one starts would make the new one a plain window.
    for (size_t first = 0; first < ending.size(); first += MAXIMUM_WAIT_OBJECTS) {
        std::vector<HANDLE> handles;
        for (size_t i = first; i < std::min(ending.size(), first + MAXIMUM_WAIT_OBJECTS); ++i) handles.push_back(ending[i].get());
        ::WaitForMultipleObjects(static_cast<DWORD>(handles.size()), handles.data(), TRUE, kEndWaitMs);
    }
}

// Starts the Windows folder's Explorer with the token, or with this program's own token
// when none is given; nothing, or why not.
std::optional<std::wstring> StartShell(HANDLE token) {
    const std::wstring explorer = PathUtil::Combine(PathUtil::Windows(), L"explorer.exe");
    std::wstring commandLine = L"\"" + explorer + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    PROCESS_INFORMATION started{};
    BOOL ok = FALSE;
    if (token) {
        void* environment = nullptr;
        const bool ownEnvironment = ::CreateEnvironmentBlock(&environment, token, FALSE);
        ok = ::CreateProcessWithTokenW(token, 0, explorer.c_str(), commandLine.data(), CREATE_UNICODE_ENVIRONMENT,
                                       ownEnvironment ? environment : nullptr, PathUtil::Windows().c_str(), &startup,
                                       &started);
        const DWORD error = ::GetLastError();
        if (ownEnvironment) ::DestroyEnvironmentBlock(environment);
        ::SetLastError(error);
    } else {
        ok = ::CreateProcessW(explorer.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr,
                              PathUtil::Windows().c_str(), &startup, &started);
    }
    if (!ok) return ErrorMessage(::GetLastError());
    UniqueHandle process(started.hProcess), thread(started.hThread);
    return std::nullopt;
}

// The plan for this session, and the token the new shell runs with (none: this program's own,
// which then has normal rights); the refusal when there is no such token.
struct ShellStart {
    ExplorerRestartPlan Plan;
    UniqueHandle Token;
    std::optional<std::wstring> Refusal;
};

ShellStart PlanShellStart() {
    const uint32_t session = SessionOf(::GetCurrentProcessId());
    UniqueHandle ownToken;
    TokenFacts own;
    if (::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY, ownToken.put())) own = ReadToken(ownToken.get());
    ShellStart start{ExplorerRestart::Plan(ProcessesOfSession(session, own.User), session, own.Rights), {}, {}};
    start.Refusal = start.Plan.Refusal;
    if (start.Plan.TokenSource) {
        start.Token = BorrowToken(*start.Plan.TokenSource);
        if (!start.Token)
            start.Refusal = L"the signed-in user's rights could not be taken over: " + ErrorMessage(::GetLastError());
    }
    return start;
}

}  // namespace

std::optional<std::wstring> ExplorerRestart::Run() {
    try {
        const ShellStart start = PlanShellStart();
        // The shells are ended only when a new one can be started in their place.
        if (start.Refusal) return L"Windows Explorer was not restarted: " + *start.Refusal;
        EndShells(start.Plan.End);
        ::Sleep(kSettleMs);
        if (auto error = StartShell(start.Token.get()))
            return L"Windows Explorer was ended but could not be started again: " + *error;
        return std::nullopt;
    } catch (const std::exception& e) {
        return L"Windows Explorer was not restarted: " + Text::FromUtf8(e.what());
    }
}

std::optional<std::wstring> ExplorerRestart::StartNew() {
    try {
        const ShellStart start = PlanShellStart();
        if (start.Refusal) return start.Refusal;
        return StartShell(start.Token.get());
    } catch (const std::exception& e) {
        return Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
