#include "core/files/DeletionOutcome.h"

#include "core/support/Text.h"

namespace Vantorel::Core {

const wchar_t* ToString(DeletionEnd end) noexcept {
    switch (end) {
        case DeletionEnd::Recycled: return L"Recycled";
        case DeletionEnd::Deleted: return L"Deleted";
        case DeletionEnd::NotFound: return L"NotFound";
        case DeletionEnd::AtRestart: return L"ScheduledReboot";
        case DeletionEnd::Refused: return L"Refused";
        case DeletionEnd::Failed: return L"Failed";
        case DeletionEnd::NotTried: return L"NotTried";
    }
    return L"";
}

bool AgreedToPermanent(const PermanentQuestion& ask, const std::vector<RecycleBinRefusal>& refused) noexcept {
    if (!ask) return false;
    try {
        return ask(refused);
    } catch (...) {
        return false;
    }
}

std::wstring DeletionLogLine(std::wstring_view label, std::wstring_view path, const DeletionOutcome& outcome) {
    std::wstring line = std::wstring(label) + L" " + std::wstring(path) + L": " + ToString(outcome.End);
    if (!outcome.Message.empty()) line += L": " + outcome.Message;
    if (!outcome.RecycleBinRefusal.empty() && outcome.End != DeletionEnd::Failed)
        line += L" (the Recycle Bin did not take it: " + outcome.RecycleBinRefusal + L")";
    // A path or a reason may hold line breaks: escaped, so that nothing passes for another entry.
    return Text::OneLine(line);
}

}  // namespace Vantorel::Core
