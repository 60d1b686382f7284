// The tweaks that go through Windows' tools: the power scheme and hibernation through a
// powercfg recorder, the telemetry service through the service manager of the test prefix.
#include "tools/tweaks/SystemTweaks.h"

#include "core/base/Handles.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/TestService.h"
#include "tools/tweaks/PowerPlans.h"
#include "tools/tweaks/TweakSettings.h"
#include "TweakTesting.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

using Fixture::ToolRecorder;
using Calls = std::vector<std::wstring>;

using Testing::OnlyTweak;

std::string Active(std::wstring_view scheme, const char* name) {
    return "Power Scheme GUID: " + Text::ToUtf8(scheme) + "  (" + name + ")\r\n";
}

std::wstring Info(const TweakRunResult& result) {
    return Text::FromUtf8(Fixture::ReadBytes(PathUtil::Combine(result.BackupFolder, L"info.txt")));
}

const std::wstring kHigh(PowerPlans::HighPerformance), kOwn(PowerPlans::OwnHighPerformance), kBalanced(PowerPlans::Balanced);

TEST(SystemTweaksTools, HighPerformanceThroughTheProgramsOwnCopyAndBack) {
    ToolRecorder powercfg(L"powercfg");
    // Windows hides the original scheme here: activating it fails, so does activating a copy
    // that does not exist yet; the copy is made under the program's GUID and activated.
    powercfg.AnswerCall(1, 0, Active(kBalanced, "Balanced"));
    powercfg.AnswerCall(2, 0, Active(kBalanced, "Balanced"));
    powercfg.AnswerCall(3, 1, "Unable to perform operation. An unexpected error (0x65b) has occurred.\r\n");
    powercfg.AnswerCall(4, 1, "Unable to perform operation.\r\n");
    powercfg.AnswerCall(5, 0, Active(kOwn, "High performance"));
    powercfg.AnswerCall(6, 0);
    powercfg.AnswerCall(7, 0, Active(kOwn, "High performance"));
    powercfg.AnswerCall(8, 0);
    powercfg.AnswerCall(9, 0);
    powercfg.AnswerCall(10, 0, Active(kBalanced, "Balanced"));
    auto items = OnlyTweak(L"high_perf_power");
    SystemTweaks::RefreshStates(items, false);
    EXPECT_FALSE(items[0].IsApplied);
    const auto applied = SystemTweaks::ApplySelected(items);
    EXPECT_EQ(applied.Count, 1);
    EXPECT_TRUE(items[0].IsApplied);  // the program's copy counts as high performance
    EXPECT_NE(Info(applied).find(L"- Power plan set to High Performance\r\n"), std::wstring::npos);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1);
    EXPECT_NE(Info(reverted).find(L"- Power plan restored to Balanced\r\n"), std::wstring::npos);
    EXPECT_EQ(powercfg.Calls(), (Calls{L"/getactivescheme", L"/getactivescheme", L"/setactive " + kHigh, L"/setactive " + kOwn,
                                       L"/duplicatescheme " + kHigh + L" " + kOwn, L"/setactive " + kOwn, L"/getactivescheme",
                                       L"/setactive " + kBalanced, L"/delete " + kOwn, L"/getactivescheme"}));
}

TEST(SystemTweaksTools, RevertReturnsToTheUsersOwnScheme) {
    const std::wstring mine = L"0a1b2c3d-0000-4000-8000-00000000abcd";
    ToolRecorder powercfg(L"powercfg");
    powercfg.AnswerCall(1, 0, Active(mine, "My plan"));
    powercfg.AnswerCall(2, 0);
    powercfg.AnswerCall(3, 0, Active(kHigh, "High performance"));
    powercfg.AnswerCall(4, 0);
    powercfg.AnswerCall(5, 1);
    powercfg.AnswerCall(6, 0, Active(mine, "My plan"));
    auto items = OnlyTweak(L"high_perf_power");
    EXPECT_EQ(SystemTweaks::ApplySelected(items).Count, 1);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_NE(Info(reverted).find(L"- Power plan restored to " + mine + L"\r\n"), std::wstring::npos);
    EXPECT_EQ(powercfg.Calls(), (Calls{L"/getactivescheme", L"/setactive " + kHigh, L"/getactivescheme", L"/setactive " + mine,
                                       L"/delete " + kOwn, L"/getactivescheme"}));
}

TEST(SystemTweaksTools, ASchemeWindowsWillNotActivateDidNotTakeEffect) {
    ToolRecorder powercfg(L"powercfg");
    powercfg.Answer(1, "Unable to perform operation.\r\n");
    auto items = OnlyTweak(L"high_perf_power");
    items[0].IsApplied = true;
    const auto failed = SystemTweaks::ApplySelected(items);
    EXPECT_EQ(failed.Count, 0);
    EXPECT_EQ(failed.Errors, std::vector<std::wstring>{L"Switch power plan to High Performance: did not take effect"});
    EXPECT_FALSE(items[0].IsApplied);
}

std::string SetPower(const wchar_t* name, int value) {
    return ToolRecorder::RunChild(L"\"" + PathUtil::Combine(PathUtil::System32(), L"reg.exe") +
                                  L"\" add HKLM\\SYSTEM\\CurrentControlSet\\Control\\Power /v " + name +
                                  L" /t REG_DWORD /d " + std::to_wstring(value) + L" /f");
}

TEST(SystemTweaksTools, HibernationComesBackAsItWas) {
    const RegLoc power = TweakSettings::Location(TweakKey::PowerControl);
    struct Case {
        int Enabled, Type;                // before the apply
        std::vector<std::wstring> Revert;  // what the revert asks of powercfg
    };
    for (const Case& c : {Case{1, 2, {L"/hibernate on", L"/hibernate /type full"}}, Case{0, 2, {L"/hibernate off"}}}) {
        ASSERT_EQ(Reg::SetValue(power, L"HibernateEnabled", RegValue::Dword(c.Enabled)), ERROR_SUCCESS);
        ASSERT_EQ(Reg::SetValue(power, L"HiberFileType", RegValue::Dword(c.Type)), ERROR_SUCCESS);
        ToolRecorder powercfg(L"powercfg");
        // powercfg switches to the reduced file; the stand-in changes the settings as it would.
        powercfg.AnswerCall(1, 0, SetPower(L"HibernateEnabled", 1) + SetPower(L"HiberFileType", 1));
        auto items = OnlyTweak(L"reduce_hibernation");
        const auto applied = SystemTweaks::ApplySelected(items);
        EXPECT_EQ(applied.Count, 1);
        EXPECT_TRUE(items[0].IsApplied);
        const auto reverted = SystemTweaks::RevertItems(items);
        EXPECT_EQ(reverted.Count, 1);
        auto calls = powercfg.Calls();
        ASSERT_FALSE(calls.empty());
        EXPECT_EQ(calls.front(), L"/hibernate /type reduced");
        EXPECT_EQ(Calls(calls.begin() + 1, calls.end()), c.Revert);
    }
}

TEST(SystemTweaksTools, TelemetryServiceStartTypeThroughTheServiceManager) {
    Fixture::TestService diagTrack(L"DiagTrack", L"\"" + Fixture::ProgramPath(L"testservice") + L"\"");
    const RegLoc policy = TweakSettings::Location(TweakKey::DataCollection);
    ASSERT_EQ(Reg::DeleteValue(policy, L"AllowTelemetry"), ERROR_SUCCESS);
    auto startType = [] {
        UniqueServiceHandle manager(::OpenSCManagerW(nullptr, nullptr, SC_MANAGER_CONNECT));
        UniqueServiceHandle service(::OpenServiceW(manager.get(), L"DiagTrack", SERVICE_QUERY_CONFIG));
        std::vector<uint8_t> buffer(8192);
        DWORD needed = 0;
        auto* config = reinterpret_cast<QUERY_SERVICE_CONFIGW*>(buffer.data());
        return service && ::QueryServiceConfigW(service.get(), config, static_cast<DWORD>(buffer.size()), &needed)
                   ? config->dwStartType
                   : DWORD(99);
    };
    ASSERT_EQ(startType(), static_cast<DWORD>(SERVICE_DEMAND_START));
    diagTrack.StartAndAwaitRunning();
    auto items = OnlyTweak(L"reduce_telemetry");
    SystemTweaks::RefreshStates(items, false);
    EXPECT_FALSE(items[0].IsApplied);
    const auto applied = SystemTweaks::ApplySelected(items);
    EXPECT_TRUE(applied.Errors.empty()) << (applied.Errors.empty() ? "" : Text::ToUtf8(applied.Errors[0]));
    EXPECT_TRUE(applied.NeedsReboot);
    EXPECT_EQ(startType(), static_cast<DWORD>(SERVICE_DISABLED));  // the service manager itself knows
    EXPECT_EQ(diagTrack.State(), static_cast<DWORD>(SERVICE_STOPPED));
    EXPECT_EQ(SystemTweaks::ReadDword(policy, L"AllowTelemetry"), 0u);
    EXPECT_TRUE(items[0].IsApplied);
    EXPECT_NE(Info(applied).find(L"- Set DWORD HKLM\\SYSTEM\\CurrentControlSet\\Services\\DiagTrack -> Start = 4\r\n"),
              std::wstring::npos);

    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1);
    EXPECT_EQ(startType(), static_cast<DWORD>(SERVICE_DEMAND_START));  // as it was, not Windows' automatic
    EXPECT_EQ(Reg::GetValue(policy, L"AllowTelemetry"), std::nullopt);
    EXPECT_EQ(diagTrack.State(), static_cast<DWORD>(SERVICE_STOPPED));  // not started again
}

}  // namespace
}  // namespace Vantorel::Core
