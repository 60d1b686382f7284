// The records of what tweaks changed, and what powercfg prints about power schemes.
#include "tools/tweaks/PowerPlans.h"
#include "tools/tweaks/TweakHistory.h"

#include "core/support/Text.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

TEST(TweakHistory, FirstRecordWinsAndOlderRunsFillOnlyGaps) {
    TweakHistory newest;
    newest.Remember(L"high_perf_power", L"scheme", L"381b4222-f694-41f0-9685-ff5bb260df2e");
    newest.Remember(L"high_perf_power", L"scheme", L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c");  // later in the run
    newest.Remember(L"x", L"value:CDM\\A", L"missing");
    newest.Remember(L"x", L"bad\tname", L"4:00000000");  // a field that would break the file
    EXPECT_EQ(newest.Text(), L"high_perf_power\tscheme\t381b4222-f694-41f0-9685-ff5bb260df2e\r\nx\tvalue:CDM\\A\tmissing\r\n");

    TweakHistory history;
    history.AddOlder(newest.Text());
    history.AddOlder(L"x\tvalue:CDM\\A\t4:07000000\r\nx\tvalue:CDM\\B\t4:05000000\nmalformed line\n\tno id\tstate\r\n"
                     L"y\t\tno what\r\nz\tempty state\t\r\n");
    EXPECT_EQ(history.Recall(L"x", L"value:CDM\\A"), L"missing");      // the newer run's record
    EXPECT_EQ(history.Recall(L"x", L"value:CDM\\B"), L"4:05000000");   // only the older run had it
    EXPECT_EQ(history.Recall(L"y", L""), std::nullopt);
    EXPECT_EQ(history.Recall(L"z", L"empty state"), L"");
    EXPECT_EQ(history.Recall(L"high_perf_power", L"scheme"), L"381b4222-f694-41f0-9685-ff5bb260df2e");
    EXPECT_EQ(history.Recall(L"other", L"scheme"), std::nullopt);
    EXPECT_TRUE(TweakHistory().Empty());
}

// A record that cannot be used leads to its run's backup, and to the record of the run before.
TEST(TweakHistory, ARecordKnowsItsRunAndTheOlderRecordBehindIt) {
    TweakHistory history;
    history.AddOlder(L"x\tvalue:A\t4:01000000\r\nx\tvalue:B\t4:0", L"C:\\Backups\\newest");
    history.AddOlder(L"x\tvalue:B\t4:02000000\r\nx\tvalue:C\tmissing\r\n", L"C:\\Backups\\older");
    history.AddOlder(L"x\tvalue:B\t4:03000000\r\nx\tvalue:A\t4:04000000\n", L"C:\\Backups\\oldest");
    EXPECT_TRUE(history.IsDamaged(L"x", L"value:B"));
    EXPECT_EQ(history.Source(L"x", L"value:B"), L"C:\\Backups\\newest");
    EXPECT_EQ(history.RecallOlder(L"x", L"value:B"), L"4:02000000");  // the next older run's, not the oldest
    EXPECT_EQ(history.Source(L"x", L"value:A"), L"C:\\Backups\\newest");
    EXPECT_EQ(history.RecallOlder(L"x", L"value:A"), L"4:04000000");
    EXPECT_EQ(history.Source(L"x", L"value:C"), L"C:\\Backups\\older");
    EXPECT_EQ(history.RecallOlder(L"x", L"value:C"), std::nullopt);
    EXPECT_EQ(history.Source(L"y", L"value:A"), std::nullopt);
    TweakHistory unknown;
    unknown.AddOlder(L"x\tvalue:A\tmissing\r\n");
    EXPECT_EQ(unknown.Source(L"x", L"value:A"), std::nullopt);
}

TEST(TweakHistory, FileCarriesTheRunsTime) {
    TweakHistory run;
    run.Remember(L"x", L"scheme", L"s");
    const std::wstring file = run.FileText(133500000000000123ull);
    EXPECT_EQ(file, L"time\t133500000000000123\r\nx\tscheme\ts\r\n");
    EXPECT_EQ(TweakHistory::RunTime(file), 133500000000000123ull);
    EXPECT_EQ(TweakHistory::RunTime(L"x\tscheme\ts\r\n"), std::nullopt);
    EXPECT_EQ(TweakHistory::RunTime(L"time\t-5\r\n"), std::nullopt);
    TweakHistory read;
    read.AddOlder(file);  // the time line is no record
    EXPECT_EQ(read.Text(), run.Text());
}

// The record of an apply killed or cut off by a power loss while it was written: cut at every
// length or zero-filled. A record reads back whole or not at all; one whose line lost its end is
// damaged (never a shorter state such as a 2-byte DWORD), and only the one being written is.
TEST(TweakHistory, CutOrZeroFilledFileGivesWholeRecordsOrDamagedOnes) {
    TweakHistory run;
    run.Remember(L"explorer_show_ext_thispc", L"value:Advanced\\HideFileExt", L"missing");
    run.Remember(L"explorer_show_ext_thispc", L"value:Advanced\\LaunchTo", L"4:03000000");
    run.Remember(L"high_perf_power", L"scheme", L"381b4222-f694-41f0-9685-ff5bb260df2e");
    const std::wstring file = run.FileText(133500000000000123ull);
    const std::vector<std::pair<std::wstring, std::wstring>> things{
        {L"explorer_show_ext_thispc", L"value:Advanced\\HideFileExt"},
        {L"explorer_show_ext_thispc", L"value:Advanced\\LaunchTo"},
        {L"high_perf_power", L"scheme"}};
    for (size_t length = 0; length <= file.size(); ++length) {
        for (const bool zeroFilled : {false, true}) {
            std::wstring text = file.substr(0, length);
            if (zeroFilled) text.append(file.size() - length, L'\0');
            SCOPED_TRACE("cut at " + std::to_string(length) + (zeroFilled ? " zero-filled" : ""));
            TweakHistory read;
            read.AddOlder(text);
            const auto time = TweakHistory::RunTime(text);
            EXPECT_TRUE(!time || *time == 133500000000000123ull);
            int damaged = 0;
            for (const auto& [id, what] : things) {
                const auto state = read.Recall(id, what);
                EXPECT_TRUE(!state || state == run.Recall(id, what)) << Text::ToUtf8(*state);
                if (read.IsDamaged(id, what)) {
                    ++damaged;
                    EXPECT_FALSE(state);
                }
            }
            EXPECT_LE(damaged, 1);
        }
    }
    TweakHistory whole;
    whole.AddOlder(file);
    for (const auto& [id, what] : things) EXPECT_FALSE(whole.IsDamaged(id, what));
}

TEST(PowerPlans, ActiveSchemeFromPowercfgOutput) {
    EXPECT_EQ(PowerPlans::FirstGuid(L"Power Scheme GUID: 381B4222-F694-41F0-9685-FF5BB260DF2E  (Balanced)"),
              L"381b4222-f694-41f0-9685-ff5bb260df2e");
    EXPECT_EQ(PowerPlans::FirstGuid(L"GUID c\u1EE7a s\u01A1 \u0111\u1ED3: 0a1b2c3d-0000-4000-8000-00000000abcd  (Ti\u1EBFt ki\u1EC7m)"),
              L"0a1b2c3d-0000-4000-8000-00000000abcd");
    EXPECT_EQ(PowerPlans::FirstGuid(L"Unable to perform operation."), std::nullopt);
    EXPECT_EQ(PowerPlans::FirstGuid(L"x381b4222-f694-41f0-9685-ff5bb260df2ey"), std::nullopt);
    for (const auto scheme : {PowerPlans::HighPerformance, PowerPlans::UltimatePerformance, PowerPlans::OwnHighPerformance})
        EXPECT_TRUE(PowerPlans::IsHighPerformance(L"Power Scheme GUID: " + std::wstring(scheme) + L"  (High performance)"));
    EXPECT_TRUE(PowerPlans::IsHighPerformance(L"Power Scheme GUID: 8C5E7FDA-E8BF-4A96-9A85-A6E23A8C635C"));
    EXPECT_FALSE(PowerPlans::IsHighPerformance(L"Power Scheme GUID: 381b4222-f694-41f0-9685-ff5bb260df2e  (Balanced)"));
}

}  // namespace
}  // namespace Vantorel::Core
