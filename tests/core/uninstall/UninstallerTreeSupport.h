#pragma once
// The test uninstaller's tree ("test-uninstaller tree <folder>"): it hands over to a child that
// hands over to a grandchild and ends; the grandchild works until <folder>\go exists, then
// writes <folder>\grandchild.done. A run's progress opens that gate once the grandchild is the
// last of the tree: only a wait that covers the tree after the uninstaller exits sees it end.

#include "core/processes/Processes.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"

#include <cstdint>
#include <string>
#include <vector>

namespace Vantorel::Core {

inline std::vector<uint32_t> RunningTestUninstallers() {
    std::vector<uint32_t> pids;
    for (const auto& p : Processes::Snapshot(false))
        if (Text::IEquals(p.Name, L"test-uninstaller.exe")) pids.push_back(p.Pid);
    return pids;
}

// For the progress of UninstallRunner::Run: opens the grandchild's gate once it runs alone.
inline void OpenTheGateOnceTheGrandchildIsAlone(const std::wstring& folder) {
    if (Fixture::Exists(folder + L"\\grandchild.started") && RunningTestUninstallers().size() == 1)
        Fixture::WriteBytes(folder + L"\\go", "");
}

}  // namespace Vantorel::Core
