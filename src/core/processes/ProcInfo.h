#pragma once
// One process as a snapshot of the running processes reports it.

#include <cstdint>
#include <optional>
#include <string>

namespace Vantorel::Core {

struct ProcInfo {
    std::wstring Name;                 // the executable's file name, e.g. "svchost.exe"
    std::optional<std::wstring> Path;  // full image path; none when not asked for or not readable
    uint32_t Pid = 0;
    uint32_t ParentPid = 0;
};

}  // namespace Vantorel::Core
