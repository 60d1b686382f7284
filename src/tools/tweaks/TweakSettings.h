#pragma once
// The registry settings the tweaks change: where they live, how a tweak's settings tell that
// it is in effect, and the apply and revert of a list of them, which record what each setting
// was before and put exactly that back.

#include "core/registry/Reg.h"
#include "tools/tweaks/SystemTweaks.h"

#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

// The keys of the tweaks; the labels name them in records.
enum class TweakKey {
    CDM,
    AdvertisingInfo,
    ExplorerPolicy,
    Search,
    Advanced,
    BackgroundAccess,
    GameConfigStore,
    GameDVR,
    Personalize,
    WindowMetrics,
    ClassicMenuClsid,
    ClassicMenuServer,
    Dsh,
    CopilotUser,
    CopilotMachine,
    DataCollection,
    DiagTrack,
    PowerControl,
};

// How a setting counts towards the detection of its tweak: not at all, as one of several that
// must all hold, or as one of several of which one suffices.
enum class Detection { None, All, Any };

struct TweakSetting {
    TweakKey Key;
    std::wstring Name;
    RegValue Applied;
    std::optional<RegValue> Default;  // Windows' own state; none: the value does not exist
    Detection Role = Detection::All;
};

class TweakSettings {
public:
    [[nodiscard]] static RegLoc Location(TweakKey key);
    [[nodiscard]] static const wchar_t* Label(TweakKey key);

    // A DWORD matches the same number, a string the same text; a missing value matches nothing.
    [[nodiscard]] static bool Matches(const std::optional<RegValue>& current, const RegValue& wanted);
    // Every "All" setting matches (or, where there are "Any" settings, one of those does).
    [[nodiscard]] static bool Detect(const std::vector<TweakSetting>& settings);
    // Writes each applied value in order, recording first what a setting held when it differs.
    static void Apply(const std::vector<TweakSetting>& settings, TweakRun& run);
    // Puts back what each setting held before the newest apply that changed it, or Windows'
    // default where nothing was recorded.
    static void Revert(const std::vector<TweakSetting>& settings, TweakRun& run);

    // The record of a value: "missing", or its type and bytes ("4:01000000").
    [[nodiscard]] static std::wstring StateText(const std::optional<RegValue>& value);
    // Nothing for a text that is no record; a missing value for "missing".
    [[nodiscard]] static std::optional<std::optional<RegValue>> ParseState(std::wstring_view text);
    // Writes or deletes the value as the state says, saving it first.
    static void Restore(const RegLoc& location, std::wstring_view name, const std::optional<RegValue>& state,
                        BackupSession& session);
};

}  // namespace Vantorel::Core
