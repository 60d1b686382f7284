#include "tools/tweaks/TweakHistory.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

namespace Vantorel::Core {
namespace {

// Record fields are the program's own names and states: no tab or line break can occur in them.
// A line with one tab only: never taken for a record.
constexpr std::wstring_view kTimeField = L"time\t";

bool Plain(std::wstring_view field) { return field.find_first_of(L"\t\r\n") == std::wstring_view::npos; }

}  // namespace

void TweakHistory::Remember(std::wstring_view tweakId, std::wstring_view what, std::wstring_view state) {
    if (!Plain(tweakId) || !Plain(what) || !Plain(state) || Recall(tweakId, what)) return;
    records_.push_back({std::wstring(tweakId), std::wstring(what), std::wstring(state)});
}

std::optional<std::wstring> TweakHistory::Recall(std::wstring_view tweakId, std::wstring_view what) const {
    for (const auto& record : records_)
        if (record.TweakId == tweakId && record.What == what) return record.State;
    return std::nullopt;
}

std::wstring TweakHistory::Text() const {
    std::wstring text;
    for (const auto& record : records_) text += record.TweakId + L"\t" + record.What + L"\t" + record.State + L"\r\n";
    return text;
}

std::wstring TweakHistory::FileText(uint64_t runTime) const {
    return std::wstring(kTimeField) + Invariant::Integer(static_cast<int64_t>(runTime)) + L"\r\n" + Text();
}

std::optional<uint64_t> TweakHistory::RunTime(std::wstring_view fileText) {
    if (!fileText.starts_with(kTimeField)) return std::nullopt;
    fileText.remove_prefix(kTimeField.size());
    const auto time = Core::Text::ParseInt64(fileText.substr(0, fileText.find_first_of(L"\r\n")));
    if (!time || *time < 0) return std::nullopt;
    return static_cast<uint64_t>(*time);
}

void TweakHistory::AddOlder(std::wstring_view text) {
    while (!text.empty()) {
        const size_t end = text.find_first_of(L"\r\n");
        const std::wstring_view line = text.substr(0, end);
        text = end == std::wstring_view::npos ? std::wstring_view() : text.substr(end + 1);
        const size_t first = line.find(L'\t');
        const size_t second = first == std::wstring_view::npos ? first : line.find(L'\t', first + 1);
        if (second == std::wstring_view::npos || first == 0 || second == first + 1) continue;
        Remember(line.substr(0, first), line.substr(first + 1, second - first - 1), line.substr(second + 1));
    }
}

}  // namespace Vantorel::Core
