// The registry side of the safety guard: a key is judged as written and, when it exists, as
// the key Windows really reaches through it.
#include "core/safety/Safety.h"

#include "core/safety/SafetyRules.h"
#include "core/support/Text.h"

#include <algorithm>
#include <cstring>
#include <vector>

extern "C" LONG NTAPI NtQueryKey(HANDLE key, int informationClass, PVOID information, ULONG length,
                                 PULONG resultLength);

namespace Vantorel::Core {
namespace {

constexpr int kKeyNameInformation = 3;

// The kernel's name of an open key ("\REGISTRY\MACHINE\SOFTWARE\Foo"), which follows every
// registry link on the way.
std::optional<std::wstring> KernelKeyName(HKEY key) {
    std::vector<unsigned char> buffer(2048);
    for (int attempt = 0; attempt < 2; ++attempt) {
        ULONG needed = 0;
        const LONG status = NtQueryKey(key, kKeyNameInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
        if (status >= 0) {
            ULONG bytes = 0;
            std::memcpy(&bytes, buffer.data(), sizeof bytes);
            bytes = std::min<ULONG>(bytes, static_cast<ULONG>(buffer.size() - sizeof(ULONG)));
            return std::wstring(reinterpret_cast<const wchar_t*>(buffer.data() + sizeof(ULONG)), bytes / sizeof(wchar_t));
        }
        if (needed <= buffer.size()) return std::nullopt;
        buffer.resize(needed);
    }
    return std::nullopt;
}

std::optional<RegLoc> FromKernelName(std::wstring_view name) {
    constexpr std::wstring_view machine = L"\\REGISTRY\\MACHINE", users = L"\\REGISTRY\\USER";
    if (Text::IStartsWith(name, machine)) return RegLoc(RegHive::LocalMachine, name.substr(machine.size()));
    if (Text::IStartsWith(name, users)) return RegLoc(RegHive::Users, name.substr(users.size()));
    return std::nullopt;
}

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
    const auto name = KernelKeyName(key.get());
    auto location = name ? FromKernelName(*name) : std::nullopt;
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
