// The registry side of the safety guard: a key is judged as written and, when it exists, as
// the key Windows really reaches through it.
#include "core/safety/Safety.h"

#include "core/registry/Reg.h"
#include "core/safety/SafetyRules.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

// Where opening a key really leads, or why that cannot be known.
struct Opened {
    std::optional<RegLoc> Location;  // the key Windows reaches; none when it does not exist
    bool Unknown = false;            // it exists (or may), but where it leads cannot be read
};

Opened OpenedLocation(HKEY hive, const std::wstring& path) {
    UniqueKey key;
    LONG rc = ::RegOpenKeyExW(hive, path.c_str(), 0, KEY_QUERY_VALUE | KEY_WOW64_64KEY, key.put());
    if (rc != ERROR_SUCCESS && rc != ERROR_FILE_NOT_FOUND)
        rc = ::RegOpenKeyExW(hive, path.c_str(), 0, MAXIMUM_ALLOWED | KEY_WOW64_64KEY, key.put());
    if (rc == ERROR_FILE_NOT_FOUND) return {};
    // A link whose target shuts us out opens as "access denied": the written name is then no
    // guide to what a delete through it would reach.
    if (rc != ERROR_SUCCESS) return {std::nullopt, true};
    auto location = Reg::Reached(key.get());
    if (!location) return {std::nullopt, true};
    return {std::move(location), false};
}

// Windows names the current control set by its number ("SYSTEM\ControlSet001"); the rules
// know it as "SYSTEM\CurrentControlSet".
RegLoc InRuleTerms(RegLoc real) {
    static const std::optional<RegLoc> current =
        OpenedLocation(HKEY_LOCAL_MACHINE, L"SYSTEM\\CurrentControlSet").Location;
    constexpr std::wstring_view currentName = L"SYSTEM\\CurrentControlSet";
    if (current && real.Hive == RegHive::LocalMachine && !Text::IEquals(current->Path, currentName) &&
        real.IsSameOrUnder(*current))
        return RegLoc(RegHive::LocalMachine, std::wstring(currentName) + real.Path.substr(current->Path.size()));
    return real;
}

std::wstring RelativeOf(const RegLoc& key) { return SafetyRules::Relative(key.Hive == RegHive::Users, key.Path); }

// Windows' own boot and system drivers are known only from the machine, not from the rules.
std::optional<std::wstring> CheckServiceKey(const std::wstring& relative) {
    const auto service = SafetyRules::ServiceKeyName(relative);
    if (service && Safety::IsCriticalService(*service)) return L"critical Windows service";
    return std::nullopt;
}

// Judges the key the written location names and, when it exists, the key Windows really
// reaches through it: opening the parent and deleting the leaf follows any registry link.
template <class Judge>
std::optional<std::wstring> JudgeKey(const RegLoc& key, Judge judge) {
    try {
        auto judgeAll = [&](const RegLoc& location) -> std::optional<std::wstring> {
            const std::wstring relative = RelativeOf(location);
            if (auto reason = judge(relative)) return reason;
            return CheckServiceKey(relative);
        };
        const RegLoc written(key.Hive, SafetyRules::CollapseKeyPath(key.Path));
        if (auto reason = judgeAll(written)) return reason;
        const Opened opened = OpenedLocation(written.HiveKey(), written.Path);
        if (opened.Unknown) return L"could not be checked";
        if (opened.Location) {
            const RegLoc reached = InRuleTerms(*opened.Location);
            if (!(reached == written)) return judgeAll(reached);
        }
        return std::nullopt;
    } catch (...) {
        return L"could not be checked";
    }
}

}  // namespace

std::optional<std::wstring> Safety::CheckKey(const RegLoc& key) {
    return JudgeKey(key, [](const std::wstring& relative) { return SafetyRules::CheckRelativeKey(relative); });
}

std::optional<std::wstring> Safety::CheckValue(const RegLoc& key, std::wstring_view valueName) {
    if (valueName.empty()) return L"default value";
    return JudgeKey(key, [&](const std::wstring& relative) {
        return SafetyRules::CheckRelativeValue(relative, valueName);
    });
}

}  // namespace Vantorel::Core
