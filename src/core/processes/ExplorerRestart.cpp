#include "core/processes/ExplorerRestart.h"

#include "core/support/Text.h"

namespace Vantorel::Core {

bool ExplorerRestart::IsExplorer(const std::wstring& name) {
    return Text::IEquals(name, L"explorer.exe") || Text::IEquals(name, L"explorer");
}

ExplorerRestartPlan ExplorerRestart::Plan(const std::vector<SessionProcess>& processes, uint32_t ownSession,
                                          TokenRights ownRights) {
    ExplorerRestartPlan plan;
    const SessionProcess* shell = nullptr;  // the desktop's own shell first, else any of ours
    const SessionProcess* other = nullptr;  // another program of the user with normal rights
    for (const auto& p : processes) {
        if (p.Session != ownSession) continue;
        if (IsExplorer(p.Name)) {
            plan.End.push_back(p.Pid);
            // A shell's token is the signed-in user's normal rights, whatever they are.
            if (p.Rights != TokenRights::Unreadable && (!shell || (p.IsShell && !shell->IsShell))) shell = &p;
        } else if (!other && p.SameUser && (p.Rights == TokenRights::Limited || p.Rights == TokenRights::Plain)) {
            other = &p;
        }
    }
    if (shell) plan.TokenSource = shell->Pid;
    else if (other) plan.TokenSource = other->Pid;
    else if (ownRights == TokenRights::Limited || ownRights == TokenRights::Plain) plan.OwnToken = true;
    else plan.Refusal = L"no program of the signed-in user runs with normal rights to start it with";
    return plan;
}

}  // namespace Vantorel::Core
