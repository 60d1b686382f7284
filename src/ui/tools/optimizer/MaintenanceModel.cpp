#include "ui/tools/optimizer/MaintenanceModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"

namespace Vantorel::Ui {

namespace {
std::wstring Closing(const std::wstring& status) { return L"--- " + status + L" ---"; }
}  // namespace

std::wstring MaintenanceModel::Label(MaintCommand command) {
    switch (command) {
        case MaintCommand::SsdTrim: return L::T(L"SSD TRIM");
        case MaintCommand::Sfc: return L"SFC /scannow";
        case MaintCommand::Dism: return L"DISM RestoreHealth";
        case MaintCommand::FlushDns: return L"Flush DNS";
        default: return L"Winsock Reset";
    }
}

std::wstring MaintenanceModel::Running(MaintCommand command) { return Format(L::T(L"Running {0}..."), Label(command)); }

std::wstring MaintenanceModel::Header(MaintCommand command, std::wstring_view time) {
    return L"=== " + Label(command) + L" (" + std::wstring(time) + L") ===";
}

std::wstring MaintenanceModel::ToolLine(std::wstring_view line) { return Core::Text::Shown(line, 2000); }

MaintEnd MaintenanceModel::Exited(MaintCommand command, int32_t exitCode) {
    const std::wstring status = Format(
        L::T(exitCode == 0 ? L"{0} finished (exit code {1})." : L"{0} failed (exit code {1})."), Label(command), exitCode);
    return {status, Closing(status)};
}

MaintEnd MaintenanceModel::Stopped(MaintCommand command) {
    const std::wstring status = Format(L::T(L"{0} stopped."), Label(command));
    return {status, Closing(status)};
}

MaintEnd MaintenanceModel::Threw(MaintCommand command, std::wstring_view message) {
    const std::wstring shown = Core::Text::Shown(message);
    return {Label(command) + L": " + shown, L"ERROR: " + shown};
}

std::wstring MaintenanceModel::ExplorerRestarted(std::wstring_view time, const std::optional<std::wstring>& refusal) {
    return L"[" + std::wstring(time) + L"] " +
           (refusal ? Core::Text::Shown(*refusal) : L::T(L"Windows Explorer restarted."));
}

}  // namespace Vantorel::Ui
