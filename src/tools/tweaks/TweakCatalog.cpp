// The twelve tweaks: their texts, the registry settings they change, and the steps that go
// through Windows' tools instead (the power scheme, hibernation, the telemetry service).
#include "tools/tweaks/SystemTweaks.h"

#include "core/base/PathUtil.h"
#include "core/processes/Processes.h"
#include "core/processes/ServiceTools.h"
#include "core/registry/Reg.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "tools/spaces/SystemSpaces.h"
#include "tools/tweaks/PowerPlans.h"
#include "tools/tweaks/TweakSettings.h"

#include <stdexcept>

namespace Vantorel::Core {
namespace {

using K = TweakKey;

RegValue Dword(uint32_t number) { return RegValue::Dword(number); }

TweakSetting Set(K key, const wchar_t* name, RegValue applied, std::optional<RegValue> normal,
                 Detection role = Detection::All) {
    return TweakSetting{key, name, std::move(applied), std::move(normal), role};
}

struct Texts {
    const wchar_t* Id;
    const wchar_t* Category;
    const wchar_t* Title;
    const wchar_t* Description;
    const wchar_t* Note;
    int32_t Risk;
    bool ExplorerRestart;
    bool Reboot;
};

TweakItem Make(const Texts& t) {
    TweakItem item;
    item.Id = t.Id;
    item.Category = t.Category;
    item.Title = t.Title;
    item.Description = t.Description;
    item.Note = t.Note;
    item.Risk = t.Risk;
    item.NeedsExplorerRestart = t.ExplorerRestart;
    item.NeedsReboot = t.Reboot;
    return item;
}

// A tweak made only of registry settings.
TweakItem Settings(const Texts& t, std::vector<TweakSetting> settings) {
    TweakItem item = Make(t);
    item.Detect = [settings] { return TweakSettings::Detect(settings); };
    item.Apply = [settings](TweakRun& run) { TweakSettings::Apply(settings, run); };
    item.Revert = [settings](TweakRun& run) { TweakSettings::Revert(settings, run); };
    return item;
}

constexpr const wchar_t* kMenuServerDefault = L"value:ClassicMenuServer\\";

// ---- power scheme ----

Processes::RunResult Powercfg(const std::wstring& arguments, int32_t timeoutMs = 10000) {
    return Processes::Run(PathUtil::Combine(PathUtil::System32(), L"powercfg.exe"), arguments, timeoutMs, false);
}

bool Activate(std::wstring_view scheme) { return Powercfg(L"/setactive " + std::wstring(scheme)).ExitCode == 0; }

void ApplyHighPerformance(TweakRun& run) {
    const auto active = Powercfg(L"/getactivescheme");
    if (const auto scheme = PowerPlans::FirstGuid(active.Output))
        run.Remember(L"scheme", *scheme, PowerPlans::IsHighPerformance(active.Output));
    // Windows hides the high-performance scheme on many laptops; a copy of it under the
    // program's own GUID can still be activated, and is found again next time.
    if (!Activate(PowerPlans::HighPerformance) && !Activate(PowerPlans::OwnHighPerformance)) {
        Powercfg(L"/duplicatescheme " + std::wstring(PowerPlans::HighPerformance) + L" " +
                 std::wstring(PowerPlans::OwnHighPerformance));
        Activate(PowerPlans::OwnHighPerformance);
    }
    run.Session().Info() += L"- Power plan set to High Performance\r\n";
}

void RevertHighPerformance(TweakRun& run) {
    std::wstring scheme(PowerPlans::Balanced);
    // The record goes onto a command line: only a GUID is taken from it.
    if (const auto recalled = run.Recall(L"scheme")) {
        if (PowerPlans::FirstGuid(*recalled) == *recalled) scheme = *recalled;
        else run.NoteDamaged(L"scheme");
    }
    const bool activated = Activate(scheme);
    // The program's own copy is not left behind among the user's schemes, unless it is the one
    // the user had active.
    if (activated && scheme != PowerPlans::OwnHighPerformance)
        Powercfg(L"/delete " + std::wstring(PowerPlans::OwnHighPerformance));
    const std::wstring name = scheme == PowerPlans::Balanced ? std::wstring(L"Balanced") : scheme;
    if (!activated) {
        run.Session().Info() += L"! Power plan " + name + L" could not be activated\r\n";
        throw std::runtime_error(Text::ToUtf8(L"the earlier power plan " + name + L" could not be activated; the active plan stays"));
    }
    run.Session().Info() += L"- Power plan restored to " + name + L"\r\n";
}

// ---- hibernation ----

// "off", "reduced" or "full", as the power settings show it.
std::wstring HibernationState() {
    const RegLoc power = TweakSettings::Location(K::PowerControl);
    if (SystemTweaks::ReadDword(power, L"HibernateEnabled") == 0u) return L"off";
    return SystemTweaks::ReadDword(power, L"HiberFileType") == 1u ? L"reduced" : L"full";
}

void ApplyReducedHibernation(TweakRun& run) {
    const std::wstring state = HibernationState();
    run.Remember(L"hibernation", state, state == L"reduced");
    // A failure shows in the detection that follows.
    (void)SystemSpaces::Run(SpaceAction::HibernateReduce, PathUtil::Windows());
    run.Session().Info() += L"- Hibernation set to reduced mode\r\n";
}

// powercfg with its exit code checked: a revert that did not happen is not reported as done.
void PowercfgOrFail(const std::wstring& arguments) {
    const auto result = Powercfg(arguments, 30000);
    if (result.ExitCode != 0)
        throw std::runtime_error(Text::ToUtf8(L"powercfg " + arguments + L" failed with exit code " +
                                              Invariant::Integer(result.ExitCode) + L": " + std::wstring(Text::Trim(result.Output))));
}

void RevertHibernation(TweakRun& run) {
    std::wstring state = run.Recall(L"hibernation").value_or(L"full");
    if (state != L"off" && state != L"reduced" && state != L"full") {
        run.NoteDamaged(L"hibernation");
        state = L"full";
    }
    if (state == L"off") {
        PowercfgOrFail(L"/hibernate off");
        run.Session().Info() += L"- Hibernation restored to off\r\n";
        return;
    }
    PowercfgOrFail(L"/hibernate on");
    const bool reduced = state == L"reduced";
    PowercfgOrFail(reduced ? L"/hibernate /type reduced" : L"/hibernate /type full");
    run.Session().Info() += reduced ? L"- Hibernation restored to reduced mode\r\n" : L"- Hibernation restored to full mode\r\n";
}

// ---- telemetry service ----

constexpr const wchar_t* kDiagTrack = L"DiagTrack";

// The start type goes through the service manager, which keeps it in memory and writes the key
// itself; only a service the manager does not know gets the value written directly.
void SetDiagTrackStart(TweakRun& run, uint32_t start) {
    const RegLoc key = TweakSettings::Location(K::DiagTrack);
    SystemTweaks::SaveFirst(key, L"Start",
                            L"- Set DWORD " + key.HiveShort() + L"\\" + key.Path + L" -> Start = " + Invariant::Integer(start),
                            &run.Session());
    if (ServiceTools::SetStartType(kDiagTrack, start) == ERROR_SUCCESS) return;
    if (const LONG rc = Reg::SetValue(key, L"Start", RegValue::Dword(start)); rc != ERROR_SUCCESS)
        throw std::runtime_error("Could not change how the DiagTrack service starts");
}

bool DiagTrackDisabled() { return SystemTweaks::ReadDword(TweakSettings::Location(K::DiagTrack), L"Start") == 4u; }

void ApplyDiagTrackOff(TweakRun& run) {
    (void)ServiceTools::Stop(kDiagTrack);
    if (!TweakSettings::Location(K::DiagTrack).Exists()) return;
    const auto start = SystemTweaks::ReadDword(TweakSettings::Location(K::DiagTrack), L"Start");
    run.Remember(L"service:DiagTrack", start ? Invariant::Integer(*start) : L"missing", start == 4u);
    SetDiagTrackStart(run, 4);
}

void RevertDiagTrack(TweakRun& run) {
    if (!TweakSettings::Location(K::DiagTrack).Exists()) return;
    uint32_t start = 2;  // automatic, as Windows ships it
    if (const auto recalled = run.Recall(L"service:DiagTrack")) {
        const auto number = Text::ParseInt32(*recalled);
        if (number && *number >= 0 && *number <= 4) start = static_cast<uint32_t>(*number);
        else if (*recalled != L"missing") run.NoteDamaged(L"service:DiagTrack");
    }
    SetDiagTrackStart(run, start);
}

}  // namespace

std::vector<TweakItem> SystemTweaks::CreateAll() {
    const std::vector<TweakSetting> ads{
        Set(K::CDM, L"SilentInstalledAppsEnabled", Dword(0), Dword(1)),
        Set(K::CDM, L"SoftLandingEnabled", Dword(0), Dword(1), Detection::None),
        Set(K::CDM, L"SystemPaneSuggestionsEnabled", Dword(0), Dword(1), Detection::None),
        Set(K::CDM, L"SubscribedContent-338388Enabled", Dword(0), Dword(1), Detection::None),
        Set(K::CDM, L"SubscribedContent-338389Enabled", Dword(0), Dword(1), Detection::None),
        Set(K::CDM, L"SubscribedContent-310093Enabled", Dword(0), Dword(1), Detection::None),
        Set(K::AdvertisingInfo, L"Enabled", Dword(0), Dword(1)),
    };
    std::vector<TweakItem> items;
    items.push_back(Settings(
        {L"disable_ads_suggestions", L"Privacy & Suggestions", L"Disable Windows ads, tips and silent app suggestions",
         L"Stops Windows from showing Start/lock-screen tips, personalized ad IDs, and silently installing suggested Store apps.",
         L"Safe to enable. Easily reversible without affecting updates or security.", 0, false, false},
        ads));
    items.push_back(Settings(
        {L"disable_start_web_search", L"Privacy & Suggestions", L"Disable Bing / Web search in Start Menu",
         L"Makes Start Menu search local files and installed apps only instead of querying Bing on every keystroke.",
         L"Faster Start search; requires Explorer restart to take full effect.", 0, true, false},
        {Set(K::ExplorerPolicy, L"DisableSearchBoxSuggestions", Dword(1), std::nullopt),
         Set(K::Search, L"BingSearchEnabled", Dword(0), Dword(1))}));
    items.push_back(Settings(
        {L"explorer_show_ext_thispc", L"File Explorer", L"Show file extensions & open Explorer to This PC",
         L"Displays real file extensions (helps spot disguised executables) and opens File Explorer directly to This PC.",
         L"Safe usability & security improvement.", 0, false, false},
        {Set(K::Advanced, L"HideFileExt", Dword(0), Dword(1)), Set(K::Advanced, L"LaunchTo", Dword(1), Dword(2))}));
    items.push_back(Settings(
        {L"disable_background_apps", L"Performance", L"Disable unnecessary Store apps running in the background",
         L"Prevents UWP / Microsoft Store apps from staying active in the background when you are not using them.",
         L"Saves RAM and CPU on idle. Store apps still work normally when opened.", 0, false, false},
        {Set(K::BackgroundAccess, L"GlobalUserDisabled", Dword(1), Dword(0)),
         Set(K::Search, L"BackgroundAppGlobalToggle", Dword(0), Dword(1), Detection::None)}));

    TweakItem power = Make({L"high_perf_power", L"Performance", L"Switch power plan to High Performance",
                            L"Activates the Windows High Performance power scheme so CPU frequency scales up faster under load.",
                            L"Recommended for desktops; on laptops this uses slightly more battery than Balanced.", 0, false,
                            false});
    power.Detect = [] { return PowerPlans::IsHighPerformance(Powercfg(L"/getactivescheme").Output); };
    power.Apply = ApplyHighPerformance;
    power.Revert = RevertHighPerformance;
    items.push_back(std::move(power));

    items.push_back(Settings(
        {L"disable_game_dvr", L"Gaming", L"Disable Game DVR / Xbox background recording",
         L"Turns off background screen recording by Game Bar to reduce frame drops and stutter in games.",
         L"Disable this only if you do not use Xbox Game Bar instant replay.", 1, false, false},
        {Set(K::GameConfigStore, L"GameDVR_Enabled", Dword(0), Dword(1)), Set(K::GameDVR, L"AppCaptureEnabled", Dword(0), Dword(1))}));
    items.push_back(Settings(
        {L"reduce_visual_effects", L"Performance", L"Disable transparency & window animations",
         L"Turns off Acrylic/Mica transparency and minimize/maximize animations for snappier response on older GPUs.",
         L"Visual-only change; makes Windows look flatter but feel faster.", 1, false, false},
        {Set(K::Personalize, L"EnableTransparency", Dword(0), Dword(1)),
         Set(K::WindowMetrics, L"MinAnimate", RegValue::String(L"0"), RegValue::String(L"1"))}));

    TweakItem menu = Make({L"win11_classic_context_menu", L"Windows 11", L"Restore classic full right-click menu (Windows 11)",
                           L"Shows all context-menu actions immediately without clicking 'Show more options' first.",
                           L"Requires restarting Windows Explorer to take effect.", 1, true, false});
    menu.Detect = [] { return TweakSettings::Location(K::ClassicMenuServer).Exists(); };
    menu.Apply = [](TweakRun& run) {
        const RegLoc server = TweakSettings::Location(K::ClassicMenuServer);
        if (server.Exists()) {
            run.Remember(L"key:ClassicMenuClsid", L"applied", true);
            run.Remember(kMenuServerDefault, TweakSettings::StateText(Reg::GetValue(server, L"")), false);
        } else {
            run.Remember(L"key:ClassicMenuClsid",
                         TweakSettings::Location(K::ClassicMenuClsid).Exists() ? L"present" : L"missing", false);
        }
        SystemTweaks::SetString(server, L"", L"", &run.Session());
    };
    menu.Revert = [](TweakRun& run) {
        const auto state = run.Recall(L"key:ClassicMenuClsid");
        if (state == L"applied") {
            // The user had the classic menu already: only the default value the apply wrote
            // goes back to what it was.
            const auto recalled = run.Recall(kMenuServerDefault);
            const auto value = recalled ? TweakSettings::ParseState(*recalled) : std::nullopt;
            if (value) TweakSettings::Restore(TweakSettings::Location(K::ClassicMenuServer), L"", *value, run.Session());
            else if (recalled) run.NoteDamaged(kMenuServerDefault);
            return;
        }
        // A class key that was there before keeps everything but what the tweak added.
        const bool keyWasThere = state == L"present";
        SystemTweaks::DeleteKeyTree(TweakSettings::Location(keyWasThere ? K::ClassicMenuServer : K::ClassicMenuClsid),
                                    &run.Session());
    };
    items.push_back(std::move(menu));

    items.push_back(Settings(
        {L"disable_widgets", L"Windows 11", L"Disable Widgets & News feed",
         L"Turns off the Windows 11 Widgets board and taskbar News & Interests background WebView process.",
         L"Frees background RAM used by Widgets; requires Explorer restart.", 1, true, false},
        {Set(K::Dsh, L"AllowNewsAndInterests", Dword(0), std::nullopt, Detection::Any),
         Set(K::Advanced, L"TaskbarDa", Dword(0), Dword(1), Detection::Any)}));
    items.push_back(Settings(
        {L"disable_copilot", L"Windows 11", L"Disable Windows Copilot button & policy",
         L"Hides the Copilot taskbar button and disables Windows Copilot via Group Policy registry keys.",
         L"Requires Explorer restart; fully reversible.", 1, true, false},
        {Set(K::CopilotUser, L"TurnOffWindowsCopilot", Dword(1), std::nullopt),
         Set(K::CopilotMachine, L"TurnOffWindowsCopilot", Dword(1), std::nullopt),
         Set(K::Advanced, L"ShowCopilotButton", Dword(0), Dword(1), Detection::None)}));

    TweakItem hibernation = Make({L"reduce_hibernation", L"Storage", L"Shrink hibernation file (keep Fast Startup)",
                                  L"Switches hiberfil.sys to reduced mode (roughly half the size) while keeping Windows Fast "
                                  L"Startup working.",
                                  L"Frees several GB on C:; Hibernate sleep option is disabled while reduced.", 2, false, false});
    hibernation.Detect = [] { return HibernationState() != L"full"; };
    hibernation.Apply = ApplyReducedHibernation;
    hibernation.Revert = RevertHibernation;
    items.push_back(std::move(hibernation));

    const std::vector<TweakSetting> telemetry{Set(K::DataCollection, L"AllowTelemetry", Dword(0), std::nullopt)};
    TweakItem privacy = Make({L"reduce_telemetry", L"Privacy & Suggestions", L"Minimize Windows Telemetry & disable DiagTrack service",
                              L"Sets diagnostic data policy to minimal level and stops/disables the Connected User "
                              L"Experiences and Telemetry service.",
                              L"Advanced option. Windows Update and Defender keep working; Insider feedback features will stop.",
                              2, false, true});
    privacy.Detect = [telemetry] { return TweakSettings::Detect(telemetry) && DiagTrackDisabled(); };
    privacy.Apply = [telemetry](TweakRun& run) {
        TweakSettings::Apply(telemetry, run);
        ApplyDiagTrackOff(run);
    };
    privacy.Revert = [telemetry](TweakRun& run) {
        TweakSettings::Revert(telemetry, run);
        RevertDiagTrack(run);
    };
    items.push_back(std::move(privacy));
    return items;
}

}  // namespace Vantorel::Core
