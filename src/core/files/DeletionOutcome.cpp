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

std::wstring DeletionLogLine(std::wstring_view label, std::wstring_view path, const DeletionOutcome& outcome) {
    std::wstring line = std::wstring(label) + L" " + std::wstring(path) + L": " + ToString(outcome.End);
    if (!outcome.Message.empty()) line += L": " + outcome.Message;
    // A path or a reason may hold line breaks: escaped, so that nothing passes for another entry.
    return Text::OneLine(line);
}

}  // namespace Vantorel::Core
