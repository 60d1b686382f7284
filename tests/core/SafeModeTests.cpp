#include "core/SafeMode.h"

#include "core/AppLog.h"
#include "core/AppPaths.h"
#include "core/Handles.h"
#include "core/PathUtil.h"
#include "core/RegLoc.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using Fixture::Exists;
using Fixture::ToolRecorder;

const RegLoc kRunOnce(RegHive::LocalMachine, SafeMode::RunOnceKey);

// bcdedit and shutdown replaced by the recorder; the marker, the RunOnce value and the log
// lines of each test observed from a clean start.
class SafeModeTest : public testing::Test {
protected:
    void SetUp() override {
        ::DeleteFileW(SafeMode::MarkerPath().c_str());
        DeleteRunOnce();
        subscription_ = AppLog::Line().Subscribe([this](const std::wstring& line) { log_.push_back(line.substr(21)); });
    }
    void TearDown() override {
        ::DeleteFileW(SafeMode::MarkerPath().c_str());
        DeleteRunOnce();
    }
    static void DeleteRunOnce() {
        if (auto key = kRunOnce.Open(true)) ::RegDeleteValueW(key.get(), SafeMode::RunOnceValue);
    }
    static std::optional<std::wstring> RunOnce() { return Reg::GetString(kRunOnce, SafeMode::RunOnceValue); }
    static void PlaceMarker() {
        ASSERT_FALSE(AppPaths::EnsureSecureFolder(AppPaths::Data()));
        Fixture::WriteBytes(SafeMode::MarkerPath(), "2025-03-01T14:05:09.1234567+07:00");
    }

    ToolRecorder bcdedit_{L"bcdedit"};
    ToolRecorder shutdown_{L"shutdown"};
    std::vector<std::wstring> log_;
    Subscription subscription_;
};

TEST_F(SafeModeTest, ScheduleSetsSafeBootRunOnceAndRestarts) {
    bcdedit_.Answer(0, "The operation completed successfully.\r\n");
    shutdown_.Answer(0);
    EXPECT_EQ(SafeMode::ScheduleAndReboot(), std::nullopt);

    EXPECT_EQ(bcdedit_.Calls(), std::vector<std::wstring>{L"/set {current} safeboot minimal"});
    EXPECT_EQ(shutdown_.Calls(), std::vector<std::wstring>{L"/r /t 5 /c \"Vantorel: Safe Mode\""});
    EXPECT_EQ(RunOnce(), L"\"" + AppPaths::ExecutablePath() + L"\" --safe-mode");
    ASSERT_TRUE(Exists(SafeMode::MarkerPath()));
    EXPECT_TRUE(AppPaths::IsTrustedItem(SafeMode::MarkerPath()));
    // The local time of scheduling in round-trip form, UTF-8 without a byte-order mark.
    const std::string marker = Fixture::ReadBytes(SafeMode::MarkerPath());
    ASSERT_EQ(marker.size(), 33u) << marker;
    EXPECT_EQ(marker[4], '-');
    EXPECT_EQ(marker[10], 'T');
    EXPECT_EQ(marker[19], '.');
    EXPECT_TRUE(marker[27] == '+' || marker[27] == '-');
    EXPECT_EQ(marker[30], ':');
    EXPECT_EQ(log_, std::vector<std::wstring>{L"Safe Mode scheduled, rebooting"});
}

TEST_F(SafeModeTest, RefusedBcdeditLeavesNoMarkerNoRunOnceAndNoRestart) {
    bcdedit_.Answer(1, "  The boot configuration data store could not be opened.\r\nAccess is denied.\r\n");
    EXPECT_EQ(SafeMode::ScheduleAndReboot(),
              L"The boot configuration data store could not be opened.\r\nAccess is denied.");
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
    EXPECT_FALSE(RunOnce());
    EXPECT_TRUE(shutdown_.Calls().empty());
}

TEST_F(SafeModeTest, RefusedRestartIsReportedAndKeepsTheWayBack) {
    bcdedit_.Answer(0);
    shutdown_.Answer(1190, "A system shutdown has already been scheduled.(1190)\r\n");
    const auto error = SafeMode::ScheduleAndReboot();
    ASSERT_TRUE(error);
    EXPECT_NE(error->find(L"A system shutdown has already been scheduled.(1190)"), std::wstring::npos) << *error;
    // Safe Mode is set for whenever Windows restarts; the marker and RunOnce bring it back.
    EXPECT_TRUE(Exists(SafeMode::MarkerPath()));
    EXPECT_TRUE(RunOnce());
    EXPECT_EQ(log_.back(), *error);
}

TEST_F(SafeModeTest, StartWithoutMarkerNeverCallsBcdedit) {
    EXPECT_FALSE(SafeMode::RestoreNormalBootIfOurs());
    EXPECT_TRUE(bcdedit_.Calls().empty());
    EXPECT_TRUE(log_.empty());
}

TEST_F(SafeModeTest, StartWithMarkerRestoresNormalBootAndRemovesIt) {
    PlaceMarker();
    bcdedit_.Answer(0, "The operation completed successfully.\r\n");
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs());
    EXPECT_EQ(bcdedit_.Calls(), std::vector<std::wstring>{L"/deletevalue {current} safeboot"});
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
    EXPECT_EQ(log_, std::vector<std::wstring>{L"Normal boot restored: The operation completed successfully."});
}

TEST_F(SafeModeTest, FailedRestoreKeepsTheMarkerForTheNextStart) {
    PlaceMarker();
    bcdedit_.Answer(1, "An error occurred while attempting to delete the specified data element.\r\n");
    EXPECT_FALSE(SafeMode::RestoreNormalBootIfOurs());
    EXPECT_TRUE(Exists(SafeMode::MarkerPath()));
    EXPECT_EQ(log_, std::vector<std::wstring>{
                        L"Could not restore normal boot: An error occurred while attempting to delete the specified "
                        L"data element."});
    // Without bcdedit at all (Wine has none) the start goes on just the same.
    bcdedit_.Answer(0);
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs());
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
}

TEST_F(SafeModeTest, MarkerThatUsersCouldWriteIsNotTrusted) {
    PlaceMarker();
    // Everyone may write it: a standard user could have planted it.
    const std::wstring path = SafeMode::MarkerPath();
    ASSERT_EQ(Fixture::SetSecurity(path, L"O:BUD:P(A;;FA;;;WD)"), static_cast<DWORD>(ERROR_SUCCESS));
    ASSERT_FALSE(AppPaths::IsTrustedItem(path));

    bcdedit_.Answer(0);
    EXPECT_FALSE(SafeMode::RestoreNormalBootIfOurs());
    EXPECT_TRUE(bcdedit_.Calls().empty());
}

TEST(SafeModeTools, FixedSystemPaths) {
    EXPECT_EQ(SafeMode::BcdeditPath(), PathUtil::System32() + L"\\bcdedit.exe");
    EXPECT_EQ(SafeMode::ShutdownPath(), PathUtil::System32() + L"\\shutdown.exe");
    EXPECT_EQ(SafeMode::MarkerPath(), AppPaths::Data() + L"\\safemode.flag");
    EXPECT_EQ(SafeMode::IsSafeModeBoot(), ::GetSystemMetrics(SM_CLEANBOOT) != 0);
}

}  // namespace
}  // namespace Vantorel::Core
