#include "tools/tweaks/TweakSettings.h"

#include "core/registry/Reg.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

constexpr const wchar_t* kMissing = L"missing";

std::wstring What(const TweakSetting& setting) {
    return std::wstring(L"value:") + TweakSettings::Label(setting.Key) + L"\\" + setting.Name;
}

int HexDigit(wchar_t c) {
    if (c >= L'0' && c <= L'9') return c - L'0';
    if (c >= L'a' && c <= L'f') return c - L'a' + 10;
    if (c >= L'A' && c <= L'F') return c - L'A' + 10;
    return -1;
}

// What an apply whose record of the setting is damaged had found before changing it, rebuilt
// from its registry backup as it would have recorded it: a setting found as the tweak sets it
// kept the record of the apply before (when there is one). Nothing when the backup does not hold it.
std::optional<std::optional<RegValue>> SavedBeforeDamagedRecord(const TweakSetting& setting, TweakRun& run) {
    const std::wstring what = What(setting);
    auto saved = run.SavedByRecordingApply(what, TweakSettings::Location(setting.Key), setting.Name);
    if (!saved) return std::nullopt;
    if (TweakSettings::Matches(*saved, setting.Applied)) {
        const auto older = run.RecallOlder(what);
        if (auto before = older ? TweakSettings::ParseState(*older) : std::nullopt) return before;
    }
    return saved;
}

}  // namespace

RegLoc TweakSettings::Location(TweakKey key) {
    constexpr const wchar_t* currentVersion = L"Software\\Microsoft\\Windows\\CurrentVersion\\";
    switch (key) {
        case TweakKey::CDM: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"ContentDeliveryManager");
        case TweakKey::AdvertisingInfo: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"AdvertisingInfo");
        case TweakKey::ExplorerPolicy: return SystemTweaks::Hkcu(L"Software\\Policies\\Microsoft\\Windows\\Explorer");
        case TweakKey::Search: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"Search");
        case TweakKey::Advanced: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"Explorer\\Advanced");
        case TweakKey::BackgroundAccess:
            return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"BackgroundAccessApplications");
        case TweakKey::GameConfigStore: return SystemTweaks::Hkcu(L"System\\GameConfigStore");
        case TweakKey::GameDVR: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"GameDVR");
        case TweakKey::Personalize: return SystemTweaks::Hkcu(std::wstring(currentVersion) + L"Themes\\Personalize");
        case TweakKey::WindowMetrics: return SystemTweaks::Hkcu(L"Control Panel\\Desktop\\WindowMetrics");
        case TweakKey::ClassicMenuClsid: return SystemTweaks::HkcuClasses(L"CLSID\\{86ca1aa0-34aa-4e8b-a509-50c905bae2a2}");
        case TweakKey::ClassicMenuServer: return Location(TweakKey::ClassicMenuClsid).Child(L"InprocServer32");
        case TweakKey::Dsh: return RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Policies\\Microsoft\\Dsh");
        case TweakKey::CopilotUser: return SystemTweaks::Hkcu(L"Software\\Policies\\Microsoft\\Windows\\WindowsCopilot");
        case TweakKey::CopilotMachine:
            return RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Policies\\Microsoft\\Windows\\WindowsCopilot");
        case TweakKey::DataCollection:
            return RegLoc(RegHive::LocalMachine, L"SOFTWARE\\Policies\\Microsoft\\Windows\\DataCollection");
        case TweakKey::DiagTrack: return RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Services\\DiagTrack");
        case TweakKey::PowerControl: return RegLoc(RegHive::LocalMachine, L"SYSTEM\\CurrentControlSet\\Control\\Power");
    }
    return {};
}

const wchar_t* TweakSettings::Label(TweakKey key) {
    switch (key) {
        case TweakKey::CDM: return L"CDM";
        case TweakKey::AdvertisingInfo: return L"AdvertisingInfo";
        case TweakKey::ExplorerPolicy: return L"ExplorerPolicy";
        case TweakKey::Search: return L"Search";
        case TweakKey::Advanced: return L"Advanced";
        case TweakKey::BackgroundAccess: return L"BackgroundAccess";
        case TweakKey::GameConfigStore: return L"GameConfigStore";
        case TweakKey::GameDVR: return L"GameDVR";
        case TweakKey::Personalize: return L"Personalize";
        case TweakKey::WindowMetrics: return L"WindowMetrics";
        case TweakKey::ClassicMenuClsid: return L"ClassicMenuClsid";
        case TweakKey::ClassicMenuServer: return L"ClassicMenuServer";
        case TweakKey::Dsh: return L"Dsh";
        case TweakKey::CopilotUser: return L"CopilotUser";
        case TweakKey::CopilotMachine: return L"CopilotMachine";
        case TweakKey::DataCollection: return L"DataCollection";
        case TweakKey::DiagTrack: return L"DiagTrack";
        case TweakKey::PowerControl: return L"PowerControl";
    }
    return L"";
}

bool TweakSettings::Matches(const std::optional<RegValue>& current, const RegValue& wanted) {
    if (!current) return false;
    if (const auto number = wanted.AsDword()) return current->AsDword() == number;
    if (const auto text = wanted.AsString()) return current->AsString() == text;
    return *current == wanted;
}

bool TweakSettings::Detect(const std::vector<TweakSetting>& settings) {
    bool anyRole = false, any = false, all = true;
    for (const auto& setting : settings) {
        if (setting.Role == Detection::None) continue;
        const bool holds = Matches(Reg::GetValue(Location(setting.Key), setting.Name), setting.Applied);
        if (setting.Role == Detection::Any) {
            anyRole = true;
            any = any || holds;
        } else {
            all = all && holds;
        }
    }
    return anyRole ? any : all;
}

void TweakSettings::Apply(const std::vector<TweakSetting>& settings, TweakRun& run) {
    // Every earlier state is on the disk before the first change: a kill in between must not
    // leave a change whose earlier state is lost.
    for (const auto& setting : settings) {
        const auto current = Reg::GetValue(Location(setting.Key), setting.Name);
        run.Remember(What(setting), StateText(current), Matches(current, setting.Applied));
    }
    for (const auto& setting : settings)
        SystemTweaks::SetValue(Location(setting.Key), setting.Name, setting.Applied, &run.Session());
}

void TweakSettings::Revert(const std::vector<TweakSetting>& settings, TweakRun& run) {
    for (const auto& setting : settings) {
        const RegLoc location = Location(setting.Key);
        const std::wstring what = What(setting);
        const auto recalled = run.Recall(what);
        auto before = recalled ? ParseState(*recalled) : std::nullopt;
        if (recalled && !before) run.NoteDamaged(what);
        const bool damaged = run.RecordDamaged(what) || (recalled && !before);
        // A damaged record does not tell the user's state, the apply's registry backup may.
        if (damaged) {
            before = SavedBeforeDamagedRecord(setting, run);
            if (before) run.NoteRecovered(what);
        }
        // Without any record, a setting that does not hold the applied value was never changed
        // by an apply (one killed before it got there): it stays as the user has it.
        const bool neverChanged = !recalled && !damaged && !Matches(Reg::GetValue(location, setting.Name), setting.Applied);
        if (neverChanged) continue;
        Restore(location, setting.Name, before ? *before : setting.Default, run.Session());
    }
}

void TweakSettings::Restore(const RegLoc& location, std::wstring_view name, const std::optional<RegValue>& state,
                            BackupSession& session) {
    if (state) SystemTweaks::SetValue(location, name, *state, &session);
    else SystemTweaks::DeleteValue(location, name, &session);
}

std::wstring TweakSettings::StateText(const std::optional<RegValue>& value) {
    if (!value) return kMissing;
    static constexpr wchar_t digits[] = L"0123456789abcdef";
    std::wstring text = Invariant::Integer(value->Type) + L":";
    for (const uint8_t byte : value->Data) {
        text.push_back(digits[byte >> 4]);
        text.push_back(digits[byte & 15]);
    }
    return text;
}

std::optional<std::optional<RegValue>> TweakSettings::ParseState(std::wstring_view text) {
    if (text == kMissing) return std::optional<RegValue>();
    const size_t colon = text.find(L':');
    if (colon == std::wstring_view::npos || (text.size() - colon - 1) % 2 != 0) return std::nullopt;
    const auto type = Text::ParseInt64(text.substr(0, colon));
    if (!type || *type < 0 || *type > 0xFFFFFFFFll) return std::nullopt;
    RegValue value{static_cast<DWORD>(*type), {}};
    for (size_t i = colon + 1; i < text.size(); i += 2) {
        const int high = HexDigit(text[i]), low = HexDigit(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        value.Data.push_back(static_cast<uint8_t>(high * 16 + low));
    }
    // A record cut short keeps whole byte pairs: only the length its type needs tells it apart.
    const size_t size = value.Data.size();
    switch (value.Type) {
        case REG_DWORD:
        case REG_DWORD_BIG_ENDIAN:
            if (size != 4) return std::nullopt;
            break;
        case REG_QWORD:
            if (size != 8) return std::nullopt;
            break;
        case REG_SZ:
        case REG_EXPAND_SZ:
        case REG_MULTI_SZ:
            if (size % 2 != 0) return std::nullopt;
            break;
        default: break;
    }
    return std::optional<RegValue>(std::move(value));
}

}  // namespace Vantorel::Core
