#include "tools/maintenance/SystemMaintenance.h"

#include "core/base/AppLog.h"
#include "core/base/PathUtil.h"
#include "core/processes/ExplorerRestart.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"

#include <stdexcept>

namespace Vantorel::Core {
namespace {

std::wstring SystemTool(std::wstring_view name) { return PathUtil::Combine(PathUtil::System32(), name); }

}  // namespace

int32_t SystemMaintenance::RunStreaming(const std::wstring& file, std::wstring_view arguments, const LineHandler& onLine,
                                        std::stop_token token, Processes::OutputEncoding encoding) {
    ThrowIfStopped(token);
    Processes::StreamOptions options;
    options.Encoding = encoding;
    options.Stop = token;
    options.EndTreeAfterDrain = true;
    Processes::StreamResult result;
    const auto error = Processes::Stream(
        file, arguments, options,
        [&onLine](std::wstring line) {
            if (onLine && !Text::IsBlank(line)) onLine(std::wstring(Text::Trim(line)));
        },
        result);
    if (result.Stopped) throw Cancelled();
    if (error) throw std::runtime_error(Text::ToUtf8(*error));
    return result.ExitCode;
}

int32_t SystemMaintenance::RunSfc(const LineHandler& onLine, std::stop_token token) {
    // sfc writes its redirected output in UTF-16.
    return RunStreaming(SystemTool(L"sfc.exe"), L"/scannow", onLine, std::move(token), Processes::OutputEncoding::Utf16Le);
}

int32_t SystemMaintenance::RunDismRestoreHealth(const LineHandler& onLine, std::stop_token token) {
    return RunStreaming(SystemTool(L"Dism.exe"), L"/Online /Cleanup-Image /RestoreHealth", onLine, std::move(token),
                        Processes::OutputEncoding::ConsoleCodePage);
}

int32_t SystemMaintenance::FlushDns(const LineHandler& onLine, std::stop_token token) {
    return RunStreaming(SystemTool(L"ipconfig.exe"), L"/flushdns", onLine, std::move(token),
                        Processes::OutputEncoding::ConsoleCodePage);
}

int32_t SystemMaintenance::ResetWinsock(const LineHandler& onLine, std::stop_token token) {
    return RunStreaming(SystemTool(L"netsh.exe"), L"winsock reset", onLine, std::move(token),
                        Processes::OutputEncoding::ConsoleCodePage);
}

int32_t SystemMaintenance::RunSsdTrim(const LineHandler& onLine, std::stop_token token) {
    return RunStreaming(Processes::PowerShellExe(), Processes::PowerShellArguments(TrimScript), onLine, std::move(token),
                        Processes::OutputEncoding::Utf8);
}

std::optional<std::wstring> SystemMaintenance::RestartExplorer() {
    std::optional<std::wstring> failed = ExplorerRestart::Run();
    AppLog::Write(L"Optimizer: " + failed.value_or(L"restarted Windows Explorer"));
    return failed;
}

}  // namespace Vantorel::Core
