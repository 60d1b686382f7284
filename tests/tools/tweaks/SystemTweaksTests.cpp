// The registry tweaks on real values of the test prefix: detection before and after, the
// revert that puts back exactly what was there, and backups that `reg import` takes back.
#include "tools/tweaks/SystemTweaks.h"

#include "core/base/AppLog.h"
#include "core/backups/BackupStore.h"
#include "core/base/PathUtil.h"
#include "core/registry/Reg.h"
#include "core/support/Text.h"
#include "support/Fixtures.h"
#include "support/UserHive.h"
#include "tools/tweaks/TweakSettings.h"
#include "TweakTesting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <stop_token>
#include <stdexcept>

namespace Vantorel::Core {
namespace {

using K = TweakKey;

struct Place {
    K Key;
    const wchar_t* Name;
    bool String = false;  // a REG_SZ setting
};

// The settings each registry tweak changes.
const std::vector<std::pair<const wchar_t*, std::vector<Place>>> kSettings{
    {L"disable_ads_suggestions",
     {{K::CDM, L"SilentInstalledAppsEnabled"}, {K::CDM, L"SoftLandingEnabled"}, {K::CDM, L"SystemPaneSuggestionsEnabled"},
      {K::CDM, L"SubscribedContent-338388Enabled"}, {K::CDM, L"SubscribedContent-338389Enabled"},
      {K::CDM, L"SubscribedContent-310093Enabled"}, {K::AdvertisingInfo, L"Enabled"}}},
    {L"disable_start_web_search", {{K::ExplorerPolicy, L"DisableSearchBoxSuggestions"}, {K::Search, L"BingSearchEnabled"}}},
    {L"explorer_show_ext_thispc", {{K::Advanced, L"HideFileExt"}, {K::Advanced, L"LaunchTo"}}},
    {L"disable_background_apps", {{K::BackgroundAccess, L"GlobalUserDisabled"}, {K::Search, L"BackgroundAppGlobalToggle"}}},
    {L"disable_game_dvr", {{K::GameConfigStore, L"GameDVR_Enabled"}, {K::GameDVR, L"AppCaptureEnabled"}}},
    {L"reduce_visual_effects", {{K::Personalize, L"EnableTransparency"}, {K::WindowMetrics, L"MinAnimate", true}}},
    {L"disable_widgets", {{K::Dsh, L"AllowNewsAndInterests"}, {K::Advanced, L"TaskbarDa"}}},
    {L"disable_copilot",
     {{K::CopilotUser, L"TurnOffWindowsCopilot"}, {K::CopilotMachine, L"TurnOffWindowsCopilot"},
      {K::Advanced, L"ShowCopilotButton"}}},
};

using Snapshot = std::vector<std::optional<RegValue>>;

Snapshot Read(const std::vector<Place>& places) {
    Snapshot values;
    for (const auto& p : places) values.push_back(Reg::GetValue(TweakSettings::Location(p.Key), p.Name));
    return values;
}

// Every other setting missing, the rest holding a value no tweak writes.
void PlantEarlierState(const std::vector<Place>& places) {
    for (size_t i = 0; i < places.size(); ++i) {
        const RegLoc key = TweakSettings::Location(places[i].Key);
        if (i % 2 == 0) {
            ASSERT_EQ(Reg::DeleteValue(key, places[i].Name), ERROR_SUCCESS);
        } else {
            const RegValue value = places[i].String ? RegValue::String(L"5", REG_EXPAND_SZ) : RegValue::Dword(7);
            ASSERT_EQ(Reg::SetValue(key, places[i].Name, value), ERROR_SUCCESS);
        }
    }
}

using Testing::OnlyTweak;

std::wstring Utf8File(const std::wstring& file) { return Text::FromUtf8(Fixture::ReadBytes(file)); }

// The backup as the Backups page lists it, put back through `reg import` by the program's own restore.
std::optional<std::wstring> Restore(const std::wstring& folder) {
    for (const auto& backup : BackupStore::List())
        if (backup.Folder == folder) return BackupStore::Restore(backup);
    return L"no such backup";
}


TEST(SystemTweaks, TheListAndItsPreselection) {
    auto items = SystemTweaks::CreateAll();
    ASSERT_EQ(items.size(), 12u);
    const std::vector<std::wstring> ids{L"disable_ads_suggestions", L"disable_start_web_search", L"explorer_show_ext_thispc",
                                        L"disable_background_apps", L"high_perf_power", L"disable_game_dvr",
                                        L"reduce_visual_effects", L"win11_classic_context_menu", L"disable_widgets",
                                        L"disable_copilot", L"reduce_hibernation", L"reduce_telemetry"};
    const std::vector<int32_t> risks{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2};
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Id, ids[i]);
        EXPECT_EQ(items[i].Risk, risks[i]) << items[i].Id;
        EXPECT_FALSE(items[i].IsApplied || items[i].Selected) << items[i].Id;
    }
    EXPECT_TRUE(items[11].NeedsReboot);
    for (size_t i : {1, 7, 8, 9}) EXPECT_TRUE(items[i].NeedsExplorerRestart) << items[i].Id;

    // One safe tweak already in effect: every other safe one is preselected, nothing else.
    const RegLoc advanced = TweakSettings::Location(K::Advanced);
    ASSERT_EQ(Reg::SetValue(advanced, L"HideFileExt", RegValue::Dword(0)), ERROR_SUCCESS);
    ASSERT_EQ(Reg::SetValue(advanced, L"LaunchTo", RegValue::Dword(1)), ERROR_SUCCESS);
    SystemTweaks::RefreshStates(items, true);
    for (const auto& item : items) {
        const bool applied = item.Id == L"explorer_show_ext_thispc";
        EXPECT_EQ(item.IsApplied, applied) << item.Id;
        EXPECT_EQ(item.Selected, item.Risk == 0 && !applied) << item.Id;
    }
    items[5].Selected = true;
    SystemTweaks::RefreshStates(items, false);
    EXPECT_TRUE(items[5].Selected);  // left as the user chose
}

TEST(SystemTweaks, ApplyThenRevertPutsBackExactlyWhatWasThere) {
    for (const auto& [id, places] : kSettings) {
        SCOPED_TRACE(Text::ToUtf8(id));
        PlantEarlierState(places);
        const Snapshot before = Read(places);
        auto items = OnlyTweak(id);
        SystemTweaks::RefreshStates(items, false);
        EXPECT_FALSE(items[0].IsApplied);

        const auto applied = SystemTweaks::ApplySelected(items);
        EXPECT_TRUE(applied.Errors.empty()) << (applied.Errors.empty() ? "" : Text::ToUtf8(applied.Errors[0]));
        EXPECT_EQ(applied.Count, 1);
        EXPECT_EQ(applied.NeedsExplorerRestart, items[0].NeedsExplorerRestart);
        EXPECT_TRUE(items[0].IsApplied);
        EXPECT_NE(Read(places), before);

        // The apply's backup holds what was there: a restore puts those values back.
        ASSERT_EQ(Restore(applied.BackupFolder), std::nullopt);
        const Snapshot imported = Read(places);
        for (size_t i = 0; i < places.size(); ++i) {
            if (before[i]) {
                EXPECT_EQ(imported[i], before[i]) << Text::ToUtf8(places[i].Name);
            }
        }

        const auto reverted = SystemTweaks::RevertItems(items);
        EXPECT_TRUE(reverted.Errors.empty());
        EXPECT_EQ(reverted.Count, 1);
        EXPECT_EQ(Read(places), before);  // missing ones missing again, the others as they were
        EXPECT_FALSE(items[0].IsApplied);
    }
}

TEST(SystemTweaks, WithoutARecordRevertWritesWindowsDefaults) {
    const std::vector<Place>& places = kSettings[1].second;  // web search: a policy value and a setting
    PlantEarlierState(places);
    auto items = OnlyTweak(L"disable_start_web_search");
    (void)SystemTweaks::ApplySelected(items);
    Fixture::RemoveTree(BackupStore::Folder());  // the user deleted the backups
    const auto reverted = SystemTweaks::RevertItems(items);
    EXPECT_EQ(reverted.Count, 1);
    EXPECT_EQ(Reg::GetValue(TweakSettings::Location(K::ExplorerPolicy), L"DisableSearchBoxSuggestions"), std::nullopt);
    EXPECT_EQ(SystemTweaks::ReadDword(TweakSettings::Location(K::Search), L"BingSearchEnabled"), 1u);
    const std::wstring info = Utf8File(PathUtil::Combine(reverted.BackupFolder, L"info.txt"));
    const RegLoc search = TweakSettings::Location(K::Search);
    EXPECT_NE(info.find(L"- Delete Value HKU\\" + TweakSettings::Location(K::ExplorerPolicy).Path +
                        L" -> DisableSearchBoxSuggestions\r\n- Set DWORD HKU\\" + search.Path + L" -> BingSearchEnabled = 1\r\n"),
              std::wstring::npos)
        << Text::ToUtf8(info);
}

TEST(SystemTweaks, OneFailingItemDoesNotStopTheRun) {
    PlantEarlierState(kSettings[2].second);
    auto items = OnlyTweak(L"explorer_show_ext_thispc");
    TweakItem broken;
    broken.Id = L"broken";
    broken.Title = L"Broken tweak";
    broken.NeedsReboot = true;
    broken.IsApplied = true;
    broken.Detect = [] { return true; };
    broken.Apply = [](TweakRun&) { throw std::runtime_error("the policy is locked"); };
    TweakItem ignored = broken;  // applies without error, but Windows keeps its own setting
    ignored.Id = L"ignored";
    ignored.Title = L"Ignored tweak";
    ignored.IsApplied = false;
    ignored.Detect = [] { return false; };
    ignored.Apply = [](TweakRun&) {};
    items.push_back(broken);
    items.push_back(ignored);
    const auto result = SystemTweaks::ApplySelected(items);
    EXPECT_EQ(result.Count, 1);
    EXPECT_EQ(result.Errors, (std::vector<std::wstring>{L"Broken tweak: the policy is locked", L"Ignored tweak: did not take effect"}));
    EXPECT_FALSE(result.NeedsReboot);  // the failed items' flags do not count
    EXPECT_TRUE(items[1].IsApplied);   // kept from before
    EXPECT_TRUE(Fixture::Exists(PathUtil::Combine(result.BackupFolder, L"info.txt")));
    const std::wstring log = Utf8File(AppLog::CurrentFile());
    EXPECT_NE(log.find(L"Optimizer apply failed [broken]: the policy is locked"), std::wstring::npos);
    EXPECT_NE(log.find(L"Optimizer applied: explorer_show_ext_thispc"), std::wstring::npos);
}

TEST(SystemTweaks, AStopFinishesTheTweakOnItsWayAndLeavesTheRestWithTheBackup) {
    PlantEarlierState(kSettings[2].second);
    const Snapshot before = Read(kSettings[2].second);
    std::stop_source stop;
    auto items = OnlyTweak(L"explorer_show_ext_thispc");
    const auto apply = items[0].Apply;
    // The window closes while the first tweak runs.
    items[0].Apply = [apply, &stop](TweakRun& run) {
        stop.request_stop();
        apply(run);
    };
    TweakItem later = OnlyTweak(L"disable_game_dvr")[0];
    bool laterRan = false;
    later.Apply = [&laterRan](TweakRun&) { laterRan = true; };
    items.push_back(later);
    const auto result = SystemTweaks::ApplySelected(items, stop.get_token());
    EXPECT_EQ(result.Count, 1);
    EXPECT_TRUE(items[0].IsApplied);
    EXPECT_FALSE(laterRan);
    EXPECT_TRUE(result.Errors.empty());
    // The backup is there and reverts what the finished tweak changed.
    ASSERT_TRUE(Fixture::Exists(PathUtil::Combine(result.BackupFolder, L"info.txt")));
    std::vector<TweakItem> finished{items[0]};
    EXPECT_EQ(SystemTweaks::RevertItems(finished).Count, 1);
    EXPECT_EQ(Read(kSettings[2].second), before);
}

TEST(SystemTweaks, ClassicMenuKeyInTheUsersClassesHive) {
    Fixture::TempKey source;
    Fixture::TempFolder folder;
    Fixture::LoadedUserHive classes(source.Loc(), *Reg::CurrentSid() + L"_Classes", folder.Path());
    const RegLoc clsid = TweakSettings::Location(K::ClassicMenuClsid);
    auto items = OnlyTweak(L"win11_classic_context_menu");
    SystemTweaks::RefreshStates(items, false);
    EXPECT_FALSE(items[0].IsApplied);
    auto result = SystemTweaks::ApplySelected(items);
    EXPECT_EQ(result.Count, 1);
    EXPECT_EQ(Reg::GetValue(clsid.Child(L"InprocServer32"), L""), RegValue::String(L""));
    result = SystemTweaks::RevertItems(items);
    EXPECT_EQ(result.Count, 1);
    EXPECT_FALSE(clsid.Exists());  // the whole class key, which the tweak made

    // A class key that was there before keeps what it had; the backup holds the deleted tree.
    Fixture::SetRegistryString(clsid, L"Note", L"kept");
    (void)SystemTweaks::ApplySelected(items);
    result = SystemTweaks::RevertItems(items);
    EXPECT_EQ(result.Count, 1);
    EXPECT_EQ(Reg::GetString(clsid, L"Note"), L"kept");
    EXPECT_FALSE(clsid.Child(L"InprocServer32").Exists());
    const std::wstring info = Utf8File(PathUtil::Combine(result.BackupFolder, L"info.txt"));
    EXPECT_NE(info.find(L"- Delete Key HKU\\" + clsid.Path + L"\\InprocServer32\r\n"), std::wstring::npos);
    Fixture::DeleteRegistryTree(clsid);
}

}  // namespace
}  // namespace Vantorel::Core
