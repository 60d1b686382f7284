#pragma once
// The Maintenance tab's rules without a window: the label of each command (the tools' own names
// stay in English in every language), the log's header and closing lines, the status line of a
// run that finished, failed (a non-zero exit code, or no process), stopped or threw, and the
// line of an Explorer restart. Tool output is outside text: shown on one line, nothing in it acting.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Ui {

enum class MaintCommand : unsigned char { SsdTrim, Sfc, Dism, FlushDns, ResetWinsock };

// How a run ended: the status line and the log's last line.
struct MaintEnd {
    std::wstring status;
    std::wstring logLine;
    bool operator==(const MaintEnd&) const = default;
};

class MaintenanceModel {
public:
    [[nodiscard]] static std::wstring Label(MaintCommand command);
    [[nodiscard]] static std::wstring Running(MaintCommand command);
    // "=== label (HH:mm:ss) ===".
    [[nodiscard]] static std::wstring Header(MaintCommand command, std::wstring_view time);
    [[nodiscard]] static std::wstring ToolLine(std::wstring_view line);
    // Exit code 0 is a normal finish; any other, and -1 for a tool that never ran, a failure.
    [[nodiscard]] static MaintEnd Exited(MaintCommand command, int32_t exitCode);
    [[nodiscard]] static MaintEnd Stopped(MaintCommand command);
    [[nodiscard]] static MaintEnd Threw(MaintCommand command, std::wstring_view message);
    // "[HH:mm:ss] Windows Explorer restarted.", or the restart's refusal after the time.
    [[nodiscard]] static std::wstring ExplorerRestarted(std::wstring_view time,
                                                        const std::optional<std::wstring>& refusal);
};

}  // namespace Vantorel::Ui
