// What the user had before an apply comes back on Revert whatever happened in between: an apply
// killed at any step (tests/programs/killpoint), applied again after, a setting that already
// held the applied value, and a record cut short.
#include "tools/tweaks/SystemTweaks.h"

#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/KillPoint.h"
#include "support/TestService.h"
#include "tools/tweaks/PowerPlans.h"
#include "tools/tweaks/TweakSettings.h"
#include "TweakTesting.h"

#include <gtest/gtest.h>

namespace Vantorel::Core {
namespace {

using K = TweakKey;
using Fixture::ToolRecorder;
using Calls = std::vector<std::wstring>;

std::vector<TweakItem> Tweaks(std::initializer_list<const wchar_t*> ids) {
    std::vector<TweakItem> items;
    for (const wchar_t* id : ids) items.push_back(std::move(Testing::OnlyTweak(id)[0]));
    return items;
}

std::string Errors(const TweakRunResult& result) {
    std::string text;
    for (const auto& error : result.Errors) text += Text::ToUtf8(error) + "\n";
    return text;
}

// A user's own state, none of it Windows' default: LaunchTo 3, HideFileExt absent, the widgets
// policy 7, TaskbarDa absent.
struct UsersState {
    RegLoc Advanced = TweakSettings::Location(K::Advanced), Dsh = TweakSettings::Location(K::Dsh);

    void Plant() const {
        ASSERT_EQ(Reg::SetValue(Advanced, L"LaunchTo", RegValue::Dword(3)), ERROR_SUCCESS);
        ASSERT_EQ(Reg::DeleteValue(Advanced, L"HideFileExt"), ERROR_SUCCESS);
        ASSERT_EQ(Reg::SetValue(Dsh, L"AllowNewsAndInterests", RegValue::Dword(7)), ERROR_SUCCESS);
        ASSERT_EQ(Reg::DeleteValue(Advanced, L"TaskbarDa"), ERROR_SUCCESS);
    }
    void ExpectBack() const {
        EXPECT_EQ(SystemTweaks::ReadDword(Advanced, L"LaunchTo"), 3u);
        EXPECT_EQ(Reg::GetValue(Advanced, L"HideFileExt"), std::nullopt);
        EXPECT_EQ(SystemTweaks::ReadDword(Dsh, L"AllowNewsAndInterests"), 7u);
        EXPECT_EQ(Reg::GetValue(Advanced, L"TaskbarDa"), std::nullopt);
    }
};

// Kills the apply of two tweaks over the user's state at each of its steps; after each kill,
// `putBack` must bring the user's state back.
void AfterEveryKilledApply(const std::function<void()>& putBack) {
    const UsersState user;
    const long kills = Fixture::KillAtEveryStep(
        L"tweaks explorer_show_ext_thispc disable_widgets",
        [&] {
            user.Plant();
            Fixture::RemoveTree(BackupStore::Folder());
        },
        [&](const Fixture::KillRun&) {
            putBack();
            user.ExpectBack();
        });
    EXPECT_GE(kills, 8);
}

// The same with Revert as the way back; `then` runs before it.
void RevertAfterEveryKilledApply(const std::function<void(std::vector<TweakItem>&)>& then) {
    AfterEveryKilledApply([&] {
        auto items = Tweaks({L"explorer_show_ext_thispc", L"disable_widgets"});
        then(items);
        const auto reverted = SystemTweaks::RevertItems(items);
        EXPECT_TRUE(reverted.Errors.empty()) << Errors(reverted);
    });
}

TEST(TweakKill, RevertAfterAKilledApplyPutsBackTheUsersState) {
    RevertAfterEveryKilledApply([](std::vector<TweakItem>&) {});
}

TEST(TweakKill, RevertAfterAKilledApplyAndACompleteOnePutsBackTheUsersState) {
    RevertAfterEveryKilledApply([](std::vector<TweakItem>& items) {
        const auto applied = SystemTweaks::ApplySelected(items);
        EXPECT_EQ(applied.Count, 2) << Errors(applied);
    });
}

// Restoring the backup of an apply killed at any step from Backups & log puts back the user's
// state too: the values the apply created (HideFileExt, TaskbarDa) are removed again.
TEST(TweakKill, RestoringTheBackupOfAKilledApplyPutsBackTheUsersState) {
    AfterEveryKilledApply([] {
        for (const auto& backup : BackupStore::List()) {
            if (!backup.HasRegistry) continue;  // killed before its first save: nothing was changed yet
            const auto error = BackupStore::Restore(backup);
            EXPECT_FALSE(error) << Text::ToUtf8(*error);
        }
    });
}

// The user had the applied values already: Revert leaves them, not Windows' defaults.
TEST(TweakAlreadyApplied, RevertKeepsSettingsTheUserHadAlready) {
    const RegLoc advanced = TweakSettings::Location(K::Advanced);
    ASSERT_EQ(Reg::SetValue(advanced, L"LaunchTo", RegValue::Dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(Reg::SetValue(advanced, L"HideFileExt", RegValue::Dword(0)), ERROR_SUCCESS);
    auto items = Tweaks({L"explorer_show_ext_thispc"});
    EXPECT_EQ(SystemTweaks::ApplySelected(items).Count, 1);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1) << Errors(reverted);
    EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"LaunchTo"), 1u);
    EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"HideFileExt"), 0u);
}

TEST(TweakAlreadyApplied, RevertKeepsADisabledServiceAndReducedHibernation) {
    Fixture::TestService diagTrack(L"DiagTrack", L"\"" + Fixture::ProgramPath(L"testservice") + L"\"");
    const RegLoc service = TweakSettings::Location(K::DiagTrack);
    const RegLoc power = TweakSettings::Location(K::PowerControl);
    ASSERT_EQ(Reg::SetValue(power, L"HibernateEnabled", RegValue::Dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(Reg::SetValue(power, L"HiberFileType", RegValue::Dword(1)), ERROR_SUCCESS);
    auto items = Tweaks({L"reduce_telemetry"});
    ASSERT_EQ(SystemTweaks::ApplySelected(items).Count, 1);  // disables the service
    Fixture::RemoveTree(BackupStore::Folder());              // as if the user had done it
    ToolRecorder powercfg(L"powercfg");
    items = Tweaks({L"reduce_telemetry", L"reduce_hibernation"});
    EXPECT_EQ(SystemTweaks::ApplySelected(items).Count, 2);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 2) << Errors(reverted);
    EXPECT_EQ(SystemTweaks::ReadDword(service, L"Start"), 4u);
    auto calls = powercfg.Calls();
    ASSERT_FALSE(calls.empty());
    EXPECT_EQ(Calls(calls.begin() + 1, calls.end()), (Calls{L"/hibernate on", L"/hibernate /type reduced"}));
}

const std::wstring kHigh(PowerPlans::HighPerformance), kOwn(PowerPlans::OwnHighPerformance), kBalanced(PowerPlans::Balanced);

std::string Active(std::wstring_view scheme) { return "Power Scheme GUID: " + Text::ToUtf8(scheme) + "  (Plan)\r\n"; }

TEST(TweakAlreadyApplied, RevertKeepsTheActiveHighPerformanceScheme) {
    ToolRecorder powercfg(L"powercfg");
    powercfg.AnswerWhen(L"/getactivescheme", 0, Active(kHigh));
    auto items = Tweaks({L"high_perf_power"});
    EXPECT_EQ(SystemTweaks::ApplySelected(items).Count, 1);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1) << Errors(reverted);
    const auto calls = powercfg.Calls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[calls.size() - 3], L"/setactive " + kHigh);  // then /delete of the own copy and the detection
}

// A revert that does not take effect is reported, never counted as reverted.
TEST(TweakAlreadyApplied, ASchemeThatCannotBeActivatedIsNoRevert) {
    ToolRecorder powercfg(L"powercfg");
    powercfg.AnswerWhen(L"/getactivescheme", 0, Active(kBalanced));
    powercfg.AnswerWhen(L"/setactive " + kBalanced, 1, "Unable to perform operation.\r\n");
    auto items = Tweaks({L"high_perf_power"});
    (void)SystemTweaks::ApplySelected(items);
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 0);
    ASSERT_EQ(reverted.Errors.size(), 1u);
    EXPECT_NE(reverted.Errors[0].find(L"could not be activated"), std::wstring::npos) << Errors(reverted);
}

// A record cut short by a power loss: a 2-byte DWORD and a last line without its end. Each
// setting goes back to Windows' default, and the result says so.
TEST(TweakRecordDamaged, RevertsToTheDefaultAndSaysSo) {
    const RegLoc advanced = TweakSettings::Location(K::Advanced);
    ASSERT_EQ(Reg::SetValue(advanced, L"LaunchTo", RegValue::Dword(1)), ERROR_SUCCESS);
    ASSERT_EQ(Reg::SetValue(advanced, L"HideFileExt", RegValue::Dword(0)), ERROR_SUCCESS);
    Fixture::RemoveTree(BackupStore::Folder());
    std::wstring folder;
    {
        BackupSession session(std::wstring(L"Windows Optimizer Apply"));
        folder = session.Folder();
    }
    Fixture::WriteBytes(PathUtil::Combine(folder, TweakHistory::FileName),
                        "time\t133500000000000123\r\nexplorer_show_ext_thispc\tvalue:Advanced\\LaunchTo\t4:0300\r\n"
                        "explorer_show_ext_thispc\tvalue:Advanced\\HideFileExt\t4:0000");
    auto items = Tweaks({L"explorer_show_ext_thispc"});
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1) << Errors(reverted);
    EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"LaunchTo"), 2u);
    const auto hide = Reg::GetValue(advanced, L"HideFileExt");
    ASSERT_TRUE(hide);
    EXPECT_EQ(hide->Type, static_cast<DWORD>(REG_DWORD));
    EXPECT_EQ(hide->AsDword(), 1u);
    ASSERT_EQ(reverted.Notes.size(), 2u);
    EXPECT_NE(reverted.Notes[0].find(L"damaged"), std::wstring::npos);
}

// The record of a real apply cut short in its last line, after the apply changed the setting:
// the user's own value is in that apply's registry backup, and Revert puts it back from there.
// Applied twice, the second apply found the applied value already and kept the first one's
// record; its backup then holds the applied value, and the first apply's record tells.
TEST(TweakRecordDamaged, RevertFallsBackToTheValueTheApplySavedInItsBackup) {
    const RegLoc advanced = TweakSettings::Location(K::Advanced);
    for (const int applies : {1, 2}) {
        SCOPED_TRACE(applies);
        Fixture::RemoveTree(BackupStore::Folder());
        ASSERT_EQ(Reg::SetValue(advanced, L"HideFileExt", RegValue::Dword(7)), ERROR_SUCCESS);
        ASSERT_EQ(Reg::SetValue(advanced, L"LaunchTo", RegValue::Dword(3)), ERROR_SUCCESS);  // Windows' default is 2
        auto items = Tweaks({L"explorer_show_ext_thispc"});
        std::wstring folder;
        for (int i = 0; i < applies; ++i) {
            const auto applied = SystemTweaks::ApplySelected(items);
            ASSERT_EQ(applied.Count, 1) << Errors(applied);
            folder = applied.BackupFolder;
        }
        ASSERT_EQ(SystemTweaks::ReadDword(advanced, L"LaunchTo"), 1u);
        // Cut inside the last record's state, as a power loss leaves it.
        const std::wstring file = PathUtil::Combine(folder, TweakHistory::FileName);
        const std::string record = Fixture::ReadBytes(file);
        const size_t last = record.find("explorer_show_ext_thispc\tvalue:Advanced\\LaunchTo\t4:03000000\r\n");
        ASSERT_NE(last, std::string::npos) << record;
        ASSERT_EQ(last + 61, record.size()) << record;
        Fixture::WriteBytes(file, record.substr(0, last + 52));

        const auto reverted = SystemTweaks::RevertItems(items);
        EXPECT_EQ(reverted.Count, 1) << Errors(reverted);
        EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"LaunchTo"), 3u);
        EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"HideFileExt"), 7u);
        ASSERT_EQ(reverted.Notes.size(), 1u);
        EXPECT_NE(reverted.Notes[0].find(L"value:Advanced\\LaunchTo is damaged"), std::wstring::npos);
        EXPECT_NE(reverted.Notes[0].find(L"registry backup was put back"), std::wstring::npos) << Text::ToUtf8(reverted.Notes[0]);
    }
}

// The same for a value the user did not have: the apply's backup holds its deletion, and Revert
// removes it again rather than writing Windows' default.
TEST(TweakRecordDamaged, RevertRemovesAValueTheApplysBackupSavedAsMissing) {
    const RegLoc advanced = TweakSettings::Location(K::Advanced);
    Fixture::RemoveTree(BackupStore::Folder());
    ASSERT_EQ(Reg::SetValue(advanced, L"HideFileExt", RegValue::Dword(7)), ERROR_SUCCESS);
    ASSERT_EQ(Reg::DeleteValue(advanced, L"LaunchTo"), ERROR_SUCCESS);
    auto items = Tweaks({L"explorer_show_ext_thispc"});
    const auto applied = SystemTweaks::ApplySelected(items);
    ASSERT_EQ(applied.Count, 1) << Errors(applied);
    ASSERT_EQ(SystemTweaks::ReadDword(advanced, L"LaunchTo"), 1u);
    const std::wstring file = PathUtil::Combine(applied.BackupFolder, TweakHistory::FileName);
    const std::string record = Fixture::ReadBytes(file);
    const std::string last = "explorer_show_ext_thispc\tvalue:Advanced\\LaunchTo\tmissing\r\n";
    ASSERT_TRUE(record.ends_with(last)) << record;
    Fixture::WriteBytes(file, record.substr(0, record.size() - 6));  // "miss" of "missing", cut

    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1) << Errors(reverted);
    EXPECT_EQ(Reg::GetValue(advanced, L"LaunchTo"), std::nullopt);
    EXPECT_EQ(SystemTweaks::ReadDword(advanced, L"HideFileExt"), 7u);
    ASSERT_EQ(reverted.Notes.size(), 1u);
    EXPECT_NE(reverted.Notes[0].find(L"registry backup was put back"), std::wstring::npos) << Text::ToUtf8(reverted.Notes[0]);
}

TEST(TweakRecordDamaged, StatesWhoseLengthDoesNotFitTheirTypeAreRefused) {
    for (const wchar_t* bad : {L"4:0300", L"4:030000", L"4:0300000000", L"11:01000000", L"1:610062", L"7:00", L"4:0", L"x:00"})
        EXPECT_FALSE(TweakSettings::ParseState(bad)) << Text::ToUtf8(bad);
    for (const wchar_t* good : {L"4:03000000", L"11:0100000000000000", L"1:61000000", L"3:0a", L"3:", L"missing"})
        EXPECT_TRUE(TweakSettings::ParseState(good)) << Text::ToUtf8(good);
}

}  // namespace
}  // namespace Vantorel::Core
