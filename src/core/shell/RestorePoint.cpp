#include "core/shell/RestorePoint.h"

#include "core/base/AppLog.h"
#include "core/support/Base64.h"
#include "core/base/Handles.h"
#include "core/processes/Processes.h"
#include "core/processes/ScriptOutcome.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

UniqueKey OpenFrequencyKey() {
    UniqueKey key;
    if (::RegCreateKeyExW(HKEY_LOCAL_MACHINE, RestorePoint::FrequencyKey, 0, nullptr, 0,
                          KEY_QUERY_VALUE | KEY_SET_VALUE | KEY_WOW64_64KEY, nullptr, key.put(), nullptr) != ERROR_SUCCESS)
        return {};
    return key;
}

// Windows allows one restore point a day unless this value says otherwise; it is set to 0 for
// one call and put back as it was on every way out.
class LiftedFrequency {
public:
    LiftedFrequency() {
        const UniqueKey key = OpenFrequencyKey();
        if (!key) return;
        DWORD type = 0, value = 0, size = sizeof(value);
        had_ = ::RegQueryValueExW(key.get(), RestorePoint::FrequencyValue, nullptr, &type,
                                  reinterpret_cast<BYTE*>(&value), &size) == ERROR_SUCCESS &&
               type == REG_DWORD && size == sizeof(value);
        previous_ = value;
        const DWORD zero = 0;
        ::RegSetValueExW(key.get(), RestorePoint::FrequencyValue, 0, REG_DWORD, reinterpret_cast<const BYTE*>(&zero),
                         sizeof(zero));
    }
    ~LiftedFrequency() {
        const UniqueKey key = OpenFrequencyKey();
        if (!key) return;
        if (had_)
            ::RegSetValueExW(key.get(), RestorePoint::FrequencyValue, 0, REG_DWORD,
                             reinterpret_cast<const BYTE*>(&previous_), sizeof(previous_));
        else
            ::RegDeleteValueW(key.get(), RestorePoint::FrequencyValue);
    }
    LiftedFrequency(const LiftedFrequency&) = delete;
    LiftedFrequency& operator=(const LiftedFrequency&) = delete;

private:
    bool had_ = false;
    DWORD previous_ = 0;
};

bool IsHighSurrogate(wchar_t c) { return sizeof(wchar_t) == 2 && c >= 0xD800 && c <= 0xDBFF; }

}  // namespace

std::wstring RestorePoint::Title(std::wstring_view title) {
    if (Text::IsBlank(title)) return L"Vantorel";
    std::wstring cut(title.substr(0, MaxTitleChars));
    if (cut.size() == MaxTitleChars && title.size() > MaxTitleChars && IsHighSurrogate(cut.back())) cut.pop_back();
    return cut;
}

std::wstring RestorePoint::Script(std::wstring_view title) {
    const std::wstring data = Base64::Encode(Text::ToUtf16Le(Title(title)));
    return L"$t=[Text.Encoding]::Unicode.GetString([Convert]::FromBase64String('" + data +
           L"')); Checkpoint-Computer -Description ('Vantorel: ' + $t) -RestorePointType APPLICATION_UNINSTALL "
           L"-ErrorAction Stop" + ScriptOutcome::MarkerStatement(CreatedMarker);
}

std::optional<std::wstring> RestorePoint::Create(std::wstring_view title) {
    try {
        const LiftedFrequency lifted;
        const auto result = Processes::PowerShell(Script(title), TimeoutMs);
        auto error = ScriptOutcome::Judge({L"Checkpoint-Computer", L"the restore point", CreatedMarker, TimeoutMs},
                                          result.Output, result.ExitCode, result.TimedOut);
        AppLog::Write(L"Restore point: " + ScriptOutcome::LogText(result.Output, error));
        return error;
    } catch (const std::exception& e) {
        return L"The restore point could not be made: " + Text::FromUtf8(e.what());
    }
}

}  // namespace Vantorel::Core
