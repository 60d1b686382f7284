#include "core/backups/BackupInfo.h"

#include <tuple>

namespace Vantorel::Core {
namespace {

// At most 18 digits, so that the value always fits.
std::optional<uint64_t> Number(std::wstring_view text, size_t at, size_t count) {
    uint64_t value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < L'0' || text[i] > L'9') return std::nullopt;
        value = value * 10 + static_cast<uint64_t>(text[i] - L'0');
    }
    return value;
}

std::optional<int> Digits(std::wstring_view text, size_t at, size_t count) {
    const auto value = Number(text, at, count);
    return value ? std::optional<int>(static_cast<int>(*value)) : std::nullopt;
}

int DaysInMonth(int year, int month) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    return month == 2 && leap ? 29 : days[month - 1];
}

auto Key(const Invariant::DateTime& t) {
    return std::tie(t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second, t.Millisecond);
}

}  // namespace

std::wstring BackupInfo::DateText() const { return Invariant::Format(Date, L"yyyy-MM-dd HH:mm"); }

std::optional<Invariant::DateTime> BackupInfo::ParseDate(std::wstring_view text) {
    // yyyy-MM-dd HH:mm:ss
    if (text.size() != 19 || text[4] != L'-' || text[7] != L'-' || text[10] != L' ' || text[13] != L':' ||
        text[16] != L':')
        return std::nullopt;
    const auto year = Digits(text, 0, 4), month = Digits(text, 5, 2), day = Digits(text, 8, 2);
    const auto hour = Digits(text, 11, 2), minute = Digits(text, 14, 2), second = Digits(text, 17, 2);
    if (!year || !month || !day || !hour || !minute || !second) return std::nullopt;
    if (*year < 1 || *month < 1 || *month > 12 || *day < 1 || *day > DaysInMonth(*year, *month) || *hour > 23 ||
        *minute > 59 || *second > 59)
        return std::nullopt;
    return Invariant::DateTime{*year, *month, *day, *hour, *minute, *second, 0};
}

void BackupInfo::ReadInfo(std::wstring_view text) {
    const std::wstring_view openMark = std::wstring_view(OpenMark).substr(0, std::wstring_view(OpenMark).find(L'\r'));
    bool open = false, headerEnded = false;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find_first_of(L"\r\n", start);
        if (end == std::wstring_view::npos) end = text.size();
        const std::wstring_view line = text.substr(start, end - start);
        if (line.empty() && end < text.size()) {
            headerEnded = true;
        } else if (line == openMark && !headerEnded) {
            open = true;
        } else if (line.starts_with(L"Title=") && end < text.size()) {  // a cut title is no title
            Title.assign(line.substr(6));
        } else if (line.starts_with(L"Date=")) {
            if (auto date = ParseDate(line.substr(5))) Date = *date;
        } else if (line.starts_with(L"Registry=")) {
            RegistryRecord.emplace(line.substr(9));
        } else if (line.starts_with(L"- ")) {
            ++ItemCount;
        }
        start = end + (end + 1 < text.size() && text[end] == L'\r' && text[end + 1] == L'\n' ? 2 : 1);
    }
    Interrupted = open || !headerEnded;
}

std::wstring RegistryFileRecord::Text() const {
    return Invariant::Integer(static_cast<int64_t>(Size)) + L" bytes, SHA-256 " + Sha256;
}

std::optional<RegistryFileRecord> RegistryFileRecord::Parse(std::wstring_view text) {
    const size_t space = text.find(L' ');
    if (space == 0 || space > 18 || space == std::wstring_view::npos) return std::nullopt;
    const auto size = Number(text, 0, space);
    constexpr std::wstring_view middle = L" bytes, SHA-256 ";
    if (!size || text.substr(space, middle.size()) != middle) return std::nullopt;
    const std::wstring_view digits = text.substr(space + middle.size());
    if (digits.size() != 64) return std::nullopt;
    for (wchar_t c : digits)
        if (!((c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f'))) return std::nullopt;
    if (space > 1 && text[0] == L'0') return std::nullopt;  // as Text writes it: no leading zero
    return RegistryFileRecord{*size, std::wstring(digits)};
}

bool BackupInfo::NewerFirst(const BackupInfo& a, const BackupInfo& b) noexcept { return Key(a.Date) > Key(b.Date); }

}  // namespace Vantorel::Core
