// The Maintenance tab's rules: English tool labels in every language, the log's header and
// closing lines, a failed tool (non-zero exit, or no process) ending as failed with its code,
// a stop, an exception, and tool output kept to one line.
#include <gtest/gtest.h>

#include <string>

#include "app/L.h"
#include "ui/tools/optimizer/MaintenanceModel.h"

namespace Vantorel::Ui {
namespace {

TEST(MaintenanceModel, ToolNamesStayEnglishAndSsdTrimIsTranslated) {
    for (const bool vi : {false, true}) {
        L::Vi = vi;
        EXPECT_EQ(MaintenanceModel::Label(MaintCommand::Sfc), L"SFC /scannow");
        EXPECT_EQ(MaintenanceModel::Label(MaintCommand::Dism), L"DISM RestoreHealth");
        EXPECT_EQ(MaintenanceModel::Label(MaintCommand::FlushDns), L"Flush DNS");
        EXPECT_EQ(MaintenanceModel::Label(MaintCommand::ResetWinsock), L"Winsock Reset");
        EXPECT_EQ(MaintenanceModel::Label(MaintCommand::SsdTrim) == L"SSD TRIM", !vi);
        EXPECT_NE(MaintenanceModel::Stopped(MaintCommand::Dism).status.find(L"DISM RestoreHealth"), std::wstring::npos);
    }
    L::Vi = false;
}

TEST(MaintenanceModel, HeaderAndEndingsOfARun) {
    EXPECT_EQ(MaintenanceModel::Header(MaintCommand::Sfc, L"13:05:09"), L"=== SFC /scannow (13:05:09) ===");
    EXPECT_EQ(MaintenanceModel::Running(MaintCommand::Dism), L"Running DISM RestoreHealth...");
    const struct {
        int32_t code;
        MaintEnd end;
    } cases[] = {
        {0, {L"SFC /scannow finished (exit code 0).", L"--- SFC /scannow finished (exit code 0). ---"}},
        {2, {L"SFC /scannow failed (exit code 2).", L"--- SFC /scannow failed (exit code 2). ---"}},
        {-1, {L"SFC /scannow failed (exit code -1).", L"--- SFC /scannow failed (exit code -1). ---"}},
    };
    for (const auto& c : cases) EXPECT_EQ(MaintenanceModel::Exited(MaintCommand::Sfc, c.code), c.end) << c.code;
    EXPECT_EQ(MaintenanceModel::Stopped(MaintCommand::Dism),
              (MaintEnd{L"DISM RestoreHealth stopped.", L"--- DISM RestoreHealth stopped. ---"}));
    EXPECT_EQ(MaintenanceModel::Threw(MaintCommand::FlushDns, L"ipconfig cannot start\r\nnext"),
              (MaintEnd{L"Flush DNS: ipconfig cannot start\\r\\nnext", L"ERROR: ipconfig cannot start\\r\\nnext"}));
    EXPECT_EQ(MaintenanceModel::ExplorerRestarted(L"08:00:00", std::nullopt), L"[08:00:00] Windows Explorer restarted.");
    EXPECT_EQ(MaintenanceModel::ExplorerRestarted(L"08:00:00", L"Windows Explorer was not restarted: no shell"),
              L"[08:00:00] Windows Explorer was not restarted: no shell")
        << "a restart that failed never reads as done";
}

TEST(MaintenanceModel, ToolOutputIsShownOnOneLineWithoutActing) {
    const std::wstring line = MaintenanceModel::ToolLine(L"Verification 40%\u202E complete\x1b[2J");
    EXPECT_EQ(line.find_first_of(L"\u202E\x1b"), std::wstring::npos);
    EXPECT_TRUE(line.starts_with(L"Verification 40%"));
}

}  // namespace
}  // namespace Vantorel::Ui
