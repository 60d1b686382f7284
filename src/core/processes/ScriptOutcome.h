#pragma once
// Whether a PowerShell script did its work. PowerShell's exit code alone says little, and a
// word looked for anywhere in its output can come from an error text or a name; so a script
// that matters ends with a statement that prints a marker of its own, reached only when the
// command before it succeeded (-ErrorAction Stop), and only a run that printed that marker as
// its last line and exited with 0 counts.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core {

class ScriptOutcome {
public:
    struct Check {
        std::wstring_view Command;  // the cmdlet that does the work, named in the texts
        std::wstring_view Work;     // what the marker confirms, e.g. "the removal"
        std::wstring_view Marker;   // printed only after the work succeeded; no quote in it
        int32_t TimeoutMs = 0;      // the time-out the script ran with
    };

    // The statement that ends such a script: "; '<marker>'".
    [[nodiscard]] static std::wstring MarkerStatement(std::wstring_view marker);
    // Nothing when the run printed the marker as its last line and exited with 0, neither
    // timed out; else the text to show, never empty: what PowerShell said (without a marker
    // that does not count), after the time-out when there was one.
    [[nodiscard]] static std::optional<std::wstring> Judge(const Check& check, std::wstring_view output, int32_t exitCode,
                                                           bool timedOut);
    // For the activity log: PowerShell's own words, or the failure when it said nothing, kept
    // on one line (Text::OneLine).
    [[nodiscard]] static std::wstring LogText(std::wstring_view output, const std::optional<std::wstring>& error);
};

}  // namespace Vantorel::Core
