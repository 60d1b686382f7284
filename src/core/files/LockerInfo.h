#pragma once
// A process that holds a file open, as the Restart Manager reported it.

#include <cstdint>
#include <optional>
#include <string>

namespace Vantorel::Core {

struct LockerInfo {
    std::wstring Name;                      // image file name, or the Restart Manager's application name
    std::optional<std::wstring> ImagePath;  // none when it could not be read
    std::wstring ServiceName;               // the hosted service's short name, empty when none
    int32_t Pid = 0;
    bool Critical = false;  // a system or protected process, or this program: never closed
    // The process's creation time (FILETIME) as reported with the id: a process is ended only
    // while its id still names that same process.
    uint64_t StartTime = 0;

    // "svchost.exe (PID 1208, service Dnscache)"
    [[nodiscard]] std::wstring ToString() const;
};

}  // namespace Vantorel::Core
