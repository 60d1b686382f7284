#include "core/processes/ScriptOutcome.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <algorithm>
#include <vector>

namespace Vantorel::Core {

std::wstring ScriptOutcome::MarkerStatement(std::wstring_view marker) { return L"; '" + std::wstring(marker) + L"'"; }

std::optional<std::wstring> ScriptOutcome::Judge(const Check& check, std::wstring_view output, int32_t exitCode,
                                                 bool timedOut) {
    // PowerShell may start UTF-8 output with a byte-order mark.
    if (output.starts_with(L'\uFEFF')) output.remove_prefix(1);
    std::vector<std::wstring_view> lines;
    for (size_t start = 0; start <= output.size();) {
        const size_t end = std::min(output.find(L'\n', start), output.size());
        const std::wstring_view line = output.substr(start, end - start);
        if (!Text::IsBlank(line)) lines.push_back(Text::Trim(line));
        start = end + 1;
    }
    const bool confirmed = !lines.empty() && lines.back() == check.Marker;
    if (confirmed && exitCode == 0 && !timedOut) return std::nullopt;

    if (confirmed) lines.pop_back();
    std::wstring said;
    for (const auto line : lines) {
        if (!said.empty()) said += L"\r\n";
        said += line;
    }
    if (timedOut) {
        std::wstring text = std::wstring(check.Command) + L" did not finish within " +
                            Invariant::Integer(check.TimeoutMs / 1000) + L" seconds.";
        return said.empty() ? text : text + L"\r\n" + said;
    }
    if (!said.empty()) return said;
    return std::wstring(check.Command) + L" did not confirm " + std::wstring(check.Work) + L" (exit code " +
           Invariant::Integer(exitCode) + L").";
}

std::wstring ScriptOutcome::LogText(std::wstring_view output, const std::optional<std::wstring>& error) {
    const std::wstring_view said = Text::Trim(output);
    // A tool's output is outside text: one log line each, so that none can pose as another.
    return Text::OneLine(error && said.empty() ? std::wstring_view(*error) : said);
}

}  // namespace Vantorel::Core
