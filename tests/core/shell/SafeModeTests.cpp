#include "core/shell/SafeMode.h"

#include "core/base/AppLog.h"
#include "core/base/AppPaths.h"
#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "support/Fixtures.h"

#include <gtest/gtest.h>

#include <aclapi.h>

namespace Vantorel::Core {
namespace {

using Fixture::Exists;
using Fixture::ToolRecorder;

const RegLoc kRunOnce(RegHive::LocalMachine, SafeMode::RunOnceKey);

// bcdedit /enum {current} of an entry that starts Safe Mode, and of one that does not.
constexpr std::string_view kSafeBootListing =
    "\r\nWindows Boot Loader\r\n-------------------\r\nidentifier              {current}\r\n"
    "path                    \\Windows\\system32\\winload.efi\r\ndescription             Windows 11\r\n"
    "safeboot                Minimal\r\n";
constexpr std::string_view kNormalListing =
    "\r\nWindows Boot Loader\r\n-------------------\r\nidentifier              {current}\r\n"
    "path                    \\Windows\\system32\\winload.efi\r\ndescription             Windows 11\r\n";
const std::vector<std::wstring> kEnumThenDelete{L"/enum {current}", L"/deletevalue {current} safeboot"};

// Takes away every right on a key for one test and gives its access list back afterwards.
class KeyShut {
public:
    explicit KeyShut(const RegLoc& key) : name_(L"MACHINE\\" + key.Path) {
        PACL dacl = nullptr;
        if (::GetNamedSecurityInfoW(name_.c_str(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, &dacl,
                                    nullptr, saved_.put()) != ERROR_SUCCESS)
            throw std::runtime_error("test could not read a key's access list");
        savedDacl_ = dacl;
        Fixture::ShutKey(key);
    }
    ~KeyShut() {
        ::SetNamedSecurityInfoW(name_.data(), SE_REGISTRY_KEY, DACL_SECURITY_INFORMATION, nullptr, nullptr, savedDacl_,
                                nullptr);
    }
    KeyShut(const KeyShut&) = delete;
    KeyShut& operator=(const KeyShut&) = delete;

private:
    std::wstring name_;
    UniqueLocal saved_;  // holds the access list savedDacl_ points into
    PACL savedDacl_ = nullptr;
};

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
    bcdedit_.AnswerCall(1, 0, kSafeBootListing);
    bcdedit_.AnswerCall(2, 0, "The operation completed successfully.\r\n");
    // Restoring normal boot is reported whether or not Windows got as far as Safe Mode.
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs(false));
    EXPECT_EQ(bcdedit_.Calls(), kEnumThenDelete);
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
    EXPECT_EQ(log_, std::vector<std::wstring>{L"Normal boot restored: The operation completed successfully."});
}

TEST_F(SafeModeTest, FailedRestoreKeepsTheMarkerForTheNextStart) {
    PlaceMarker();
    bcdedit_.AnswerCall(1, 0, kSafeBootListing);
    bcdedit_.AnswerCall(2, 1, "An error occurred while attempting to delete the specified data element.\r\n");
    EXPECT_FALSE(SafeMode::RestoreNormalBootIfOurs(false));
    EXPECT_TRUE(Exists(SafeMode::MarkerPath()));
    EXPECT_EQ(log_, std::vector<std::wstring>{
                        L"Could not restore normal boot: An error occurred while attempting to delete the specified "
                        L"data element."});
    // Booted in Safe Mode, the start is still one of the program's Safe Mode.
    bcdedit_.AnswerCall(3, 0, kSafeBootListing);
    bcdedit_.AnswerCall(4, 1, "An error occurred while attempting to delete the specified data element.\r\n");
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs(true));
    EXPECT_TRUE(Exists(SafeMode::MarkerPath()));
    // The next start that succeeds removes it.
    bcdedit_.AnswerCall(5, 0, kSafeBootListing);
    bcdedit_.AnswerCall(6, 0);
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs(false));
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
}

TEST_F(SafeModeTest, MarkerWhoseSafeBootIsGoneIsCleared) {
    // Safe Mode was taken off by hand: deleting the value again would fail at every start.
    for (const bool bootedInSafeMode : {false, true}) {
        PlaceMarker();
        bcdedit_.Answer(0, kNormalListing);
        EXPECT_EQ(SafeMode::RestoreNormalBootIfOurs(bootedInSafeMode), bootedInSafeMode);
        EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
    }
    EXPECT_EQ(bcdedit_.Calls(), (std::vector<std::wstring>{L"/enum {current}", L"/enum {current}"}));
    EXPECT_EQ(log_.front(), L"Safe Mode marker cleared: the boot entry starts Windows normally already");
}

TEST_F(SafeModeTest, UnreadableBootEntryStillTriesToRestore) {
    PlaceMarker();
    bcdedit_.AnswerCall(1, 1, "The boot configuration data store could not be opened.\r\n");
    bcdedit_.AnswerCall(2, 0, "The operation completed successfully.\r\n");
    EXPECT_TRUE(SafeMode::RestoreNormalBootIfOurs(false));
    EXPECT_EQ(bcdedit_.Calls(), kEnumThenDelete);
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
}

TEST_F(SafeModeTest, ListingsWithAndWithoutSafeBoot) {
    EXPECT_TRUE(SafeMode::ListingSetsSafeBoot(L"identifier {current}\r\n  SafeBoot   Network\r\n"));
    EXPECT_TRUE(SafeMode::ListingSetsSafeBoot(L"safeboot\tMinimal"));
    EXPECT_FALSE(SafeMode::ListingSetsSafeBoot(L"safebootalternateshell   Yes\r\n"));
    EXPECT_FALSE(SafeMode::ListingSetsSafeBoot(L"description             safeboot test\r\n"));
    EXPECT_FALSE(SafeMode::ListingSetsSafeBoot(L""));
}

TEST_F(SafeModeTest, UnwritableRunOnceTakesSafeModeOffAgain) {
    Fixture::TempKey runOnce(kRunOnce);  // there to be shut, whether Windows had it or not
    const KeyShut shut(kRunOnce);
    bcdedit_.Answer(0, "The operation completed successfully.\r\n");
    const auto error = SafeMode::ScheduleAndReboot();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->starts_with(L"Windows could not be told to reopen Vantorel: ")) << *error;
    EXPECT_EQ(bcdedit_.Calls(),
              (std::vector<std::wstring>{L"/set {current} safeboot minimal", L"/deletevalue {current} safeboot"}));
    EXPECT_FALSE(Exists(SafeMode::MarkerPath()));
    EXPECT_TRUE(shutdown_.Calls().empty());
}

TEST_F(SafeModeTest, FailedUndoKeepsTheMarkerSoTheNextStartRestores) {
    Fixture::TempKey runOnce(kRunOnce);
    const KeyShut shut(kRunOnce);
    bcdedit_.AnswerCall(1, 0);
    bcdedit_.AnswerCall(2, 1, "Access is denied.\r\n");
    const auto error = SafeMode::ScheduleAndReboot();
    ASSERT_TRUE(error);
    EXPECT_TRUE(error->ends_with(L"Safe Mode is still set for the next restart: Access is denied.")) << *error;
    EXPECT_TRUE(Exists(SafeMode::MarkerPath()));
    EXPECT_TRUE(shutdown_.Calls().empty());
    EXPECT_EQ(log_.back(), *error);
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
