#include "tools/tweaks/TweakHistory.h"

#include "core/support/Invariant.h"
#include "core/support/Text.h"

#include <utility>

namespace Vantorel::Core {
namespace {

// Record fields are the program's own names and states: no tab or line break can occur in them.
// A line with one tab only: never taken for a record.
constexpr std::wstring_view kTimeField = L"time\t";

bool Plain(std::wstring_view field) { return field.find_first_of(L"\t\r\n") == std::wstring_view::npos; }

}  // namespace

const TweakHistory::Record* TweakHistory::Find(std::wstring_view tweakId, std::wstring_view what) const {
    for (const auto& record : records_)
        if (record.TweakId == tweakId && record.What == what) return &record;
    return nullptr;
}

void TweakHistory::Remember(std::wstring_view tweakId, std::wstring_view what, std::wstring_view state) {
    if (!Plain(tweakId) || !Plain(what) || !Plain(state) || Find(tweakId, what)) return;
    records_.push_back({std::wstring(tweakId), std::wstring(what), std::wstring(state)});
}

std::optional<std::wstring> TweakHistory::Recall(std::wstring_view tweakId, std::wstring_view what) const {
    const Record* record = Find(tweakId, what);
    if (!record || record->Damaged) return std::nullopt;
    return record->State;
}

TweakHistory::Record* TweakHistory::Find(std::wstring_view tweakId, std::wstring_view what) {
    return const_cast<Record*>(std::as_const(*this).Find(tweakId, what));
}

bool TweakHistory::IsDamaged(std::wstring_view tweakId, std::wstring_view what) const {
    const Record* record = Find(tweakId, what);
    return record && record->Damaged;
}

std::optional<std::wstring> TweakHistory::Source(std::wstring_view tweakId, std::wstring_view what) const {
    const Record* record = Find(tweakId, what);
    if (!record || record->Source.empty()) return std::nullopt;
    return record->Source;
}

std::optional<std::wstring> TweakHistory::RecallOlder(std::wstring_view tweakId, std::wstring_view what) const {
    const Record* record = Find(tweakId, what);
    return record ? record->Older : std::nullopt;
}

std::wstring TweakHistory::Line(std::wstring_view tweakId, std::wstring_view what, std::wstring_view state) {
    return std::wstring(tweakId) + L"\t" + std::wstring(what) + L"\t" + std::wstring(state) + L"\r\n";
}

std::wstring TweakHistory::Text() const {
    std::wstring text;
    for (const auto& record : records_)
        if (!record.Damaged) text += Line(record.TweakId, record.What, record.State);
    return text;
}

std::wstring TweakHistory::TimeLine(uint64_t runTime) {
    return std::wstring(kTimeField) + Invariant::Integer(static_cast<int64_t>(runTime)) + L"\r\n";
}

std::wstring TweakHistory::FileText(uint64_t runTime) const { return TimeLine(runTime) + Text(); }

std::optional<uint64_t> TweakHistory::RunTime(std::wstring_view fileText) {
    if (!fileText.starts_with(kTimeField)) return std::nullopt;
    fileText.remove_prefix(kTimeField.size());
    const size_t end = fileText.find_first_of(L"\r\n");
    if (end == std::wstring_view::npos) return std::nullopt;  // cut short: the number may be too
    const auto time = Core::Text::ParseInt64(fileText.substr(0, end));
    if (!time || *time < 0) return std::nullopt;
    return static_cast<uint64_t>(*time);
}

void TweakHistory::AddOlder(std::wstring_view text, std::wstring_view source) {
    while (!text.empty()) {
        const size_t end = text.find_first_of(L"\r\n");
        const bool complete = end != std::wstring_view::npos;
        const std::wstring_view line = text.substr(0, end);
        text = complete ? text.substr(end + 1) : std::wstring_view();
        const size_t first = line.find(L'\t');
        const size_t second = first == std::wstring_view::npos ? first : line.find(L'\t', first + 1);
        if (second == std::wstring_view::npos || first == 0 || second == first + 1) continue;
        const std::wstring_view tweakId = line.substr(0, first), what = line.substr(first + 1, second - first - 1);
        Record* newer = Find(tweakId, what);
        if (newer) {
            if (complete && !newer->Older && Plain(line.substr(second + 1))) newer->Older.emplace(line.substr(second + 1));
        } else if (complete) {
            Remember(tweakId, what, line.substr(second + 1));
            if (Record* added = Find(tweakId, what)) added->Source = source;
        } else if (Plain(tweakId) && Plain(what)) {
            records_.push_back({std::wstring(tweakId), std::wstring(what), {}, true, std::wstring(source), std::nullopt});
        }
    }
}

}  // namespace Vantorel::Core
