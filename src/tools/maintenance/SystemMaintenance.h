#pragma once
// Windows' repair commands (sfc, DISM, the DNS flush, the Winsock reset, the SSD re-trim) run
// hidden with every output line streamed as it comes, and the restart of Windows Explorer.
// Each command blocks its caller (a worker) until the tool ends and returns its exit code.

#include "core/processes/Processes.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <stop_token>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class SystemMaintenance {
public:
    // Gets every non-blank output line, trimmed, on the calling thread, as the tool writes it.
    using LineHandler = std::function<void(const std::wstring&)>;

    // Each throws Cancelled once `token` is stopped (the tool and everything it started are
    // ended first; a token stopped before the call starts nothing), and std::runtime_error when
    // the tool cannot be started.
    static int32_t RunSfc(const LineHandler& onLine, std::stop_token token);
    static int32_t RunDismRestoreHealth(const LineHandler& onLine, std::stop_token token);
    static int32_t FlushDns(const LineHandler& onLine, std::stop_token token);
    static int32_t ResetWinsock(const LineHandler& onLine, std::stop_token token);
    static int32_t RunSsdTrim(const LineHandler& onLine, std::stop_token token);
    // The common runner. No time-out: sfc and DISM take as long as they take. When the tool has
    // ended but something it started keeps its output open, the output is read for a short
    // while longer and then that descendant is ended, so the run always comes back.
    static int32_t RunStreaming(const std::wstring& file, std::wstring_view arguments, const LineHandler& onLine,
                                std::stop_token token, Processes::OutputEncoding encoding);

    // Restarts Windows Explorer as the signed-in user (ExplorerRestart::Run) and logs the outcome:
    // nothing when it did, else why not.
    [[nodiscard]] static std::optional<std::wstring> RestartExplorer();

    // Finds the SSDs, their lettered volumes, and re-trims each verbosely (after the prefix that
    // every PowerShell script of the program gets).
    static constexpr std::wstring_view TrimScript =
        L"$ssds = @(Get-PhysicalDisk | Where-Object { $_.MediaType -eq 'SSD' }); if ($ssds.Count -eq 0) { Write-Output "
        L"'No SSD physical disks detected.'; exit 0 } $letters = @($ssds | Get-Disk | Get-Partition | Where-Object { "
        L"$_.DriveLetter } | Select-Object -ExpandProperty DriveLetter -Unique); if ($letters.Count -eq 0) { Write-Output "
        L"'No drive letters found on SSD disks.'; exit 0 } foreach ($d in $letters) { Write-Output (\"Running TRIM on SSD "
        L"volume \" + $d + \":...\"); Optimize-Volume -DriveLetter $d -ReTrim -Verbose 4>&1 | ForEach-Object { "
        L"Write-Output $_.ToString() } }";
};

}  // namespace Vantorel::Core
