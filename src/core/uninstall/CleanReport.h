#pragma once
// What one cleaner run did, apart from the cleaner so that code without Windows headers (the
// wizard's result page rules) can read it.

#include <cstdint>
#include <string>
#include <vector>

namespace Vantorel::Core {

struct CleanReport {
    std::vector<std::wstring> Errors;           // Display + " — " + error, one per failed item
    std::vector<std::wstring> ClosedProcesses;  // "name (pid)" / LockerInfo texts of closed processes
    std::wstring BackupFolder;
    int32_t Removed = 0;      // removed by this run
    int32_t AlreadyGone = 0;  // not there any more when their turn came (nothing to remove)
    int32_t Scheduled = 0;    // queued for deletion at the next restart
    // Items the Recycle Bin did not take although it was chosen, deleted permanently instead
    // once the user agreed.
    std::vector<std::wstring> NotRecycled;
};

}  // namespace Vantorel::Core
