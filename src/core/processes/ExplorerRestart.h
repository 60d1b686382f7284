#pragma once
// Restarting Windows Explorer: which Explorer processes a restart of the shell ends, and
// whose rights the new one gets.
// Only the shells of this program's own session are ended (other signed-in users keep
// theirs), and the new shell must run with the signed-in user's normal rights: an elevated
// Explorer would hand administrator rights to everything the user opens from it.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

// A process's token as far as the restart cares.
enum class TokenRights {
    Unreadable,  // the token could not be opened
    Limited,     // the user's filtered token while User Account Control splits it
    Plain,       // no split token: User Account Control off, or a standard user
    Elevated,    // the full administrator token of a split pair
};

struct SessionProcess {
    uint32_t Pid = 0;
    std::wstring Name;  // image file name, e.g. "explorer.exe"
    uint32_t Session = 0;
    bool SameUser = false;  // runs as the account this program runs as
    TokenRights Rights = TokenRights::Unreadable;
    bool IsShell = false;  // owns the desktop's shell window
};

struct ExplorerRestartPlan {
    std::vector<uint32_t> End;            // the shells to end
    std::optional<uint32_t> TokenSource;  // whose token the new shell runs with
    bool OwnToken = false;                // this program's token already has normal rights
    // Set when no new shell may be started: why.
    std::optional<std::wstring> Refusal;
};

class ExplorerRestart {
public:
    // Ends the Explorer shells of this session and starts a new one with the signed-in user's
    // normal rights, never with this program's administrator token. Nothing when it did, else
    // what went wrong (the shells stay when no new one could be started in their place).
    [[nodiscard]] static std::optional<std::wstring> Run();
    // Starts a new shell, after one was ended elsewhere (a process closed because it locked a
    // file), in the same way: with the signed-in user's normal rights, or not at all. Nothing,
    // or why it did not start.
    [[nodiscard]] static std::optional<std::wstring> StartNew();

    [[nodiscard]] static ExplorerRestartPlan Plan(const std::vector<SessionProcess>& processes, uint32_t ownSession,
                                                  TokenRights ownRights);
    [[nodiscard]] static bool IsExplorer(const std::wstring& name);
};

}  // namespace Vantorel::Core
