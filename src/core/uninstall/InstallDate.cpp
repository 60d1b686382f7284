#include "core/uninstall/InstallDate.h"

#include "core/support/Text.h"

#include <array>
#include <vector>

namespace Vantorel::Core::InstallDate {
namespace {

bool IsDigit(wchar_t c) { return c >= L'0' && c <= L'9'; }

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int DaysInMonth(int year, int month) {
    static constexpr std::array<int, 12> days{31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[static_cast<size_t>(month - 1)];
}

std::optional<Invariant::DateTime> Make(int year, int month, int day) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month))
        return std::nullopt;
    Invariant::DateTime t;
    t.Year = year;
    t.Month = month;
    t.Day = day;
    return t;
}

// A text split into runs of digits, runs of letters and single separators; blanks only separate.
struct Token {
    enum Kind { Number, Word, Mark } Type;
    std::wstring_view Text;
    int Value = 0;
};

std::optional<std::vector<Token>> Tokenize(std::wstring_view text) {
    std::vector<Token> tokens;
    size_t i = 0;
    while (i < text.size()) {
        const wchar_t c = text[i];
        if (Text::IsWhiteSpace(c)) {
            ++i;
        } else if (IsDigit(c)) {
            size_t j = i;
            int value = 0;
            while (j < text.size() && IsDigit(text[j])) {
                if (j - i >= 9) return std::nullopt;
                value = value * 10 + (text[j] - L'0');
                ++j;
            }
            tokens.push_back({Token::Number, text.substr(i, j - i), value});
            i = j;
        } else if ((c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z')) {
            size_t j = i;
            while (j < text.size() && ((text[j] >= L'A' && text[j] <= L'Z') || (text[j] >= L'a' && text[j] <= L'z'))) ++j;
            tokens.push_back({Token::Word, text.substr(i, j - i)});
            i = j;
        } else if (c == L'-' || c == L'/' || c == L'.' || c == L':' || c == L',') {
            tokens.push_back({Token::Mark, text.substr(i, 1)});
            ++i;
        } else {
            return std::nullopt;
        }
    }
    return tokens;
}

std::optional<int> MonthNamed(std::wstring_view word) {
    static constexpr std::array<std::wstring_view, 12> names{L"january", L"february", L"march",     L"april",
                                                             L"may",     L"june",     L"july",      L"august",
                                                             L"september", L"october", L"november", L"december"};
    for (size_t m = 0; m < names.size(); ++m) {
        if (Text::IEquals(word, names[m]) || (word.size() == 3 && Text::IStartsWith(names[m], word)))
            return static_cast<int>(m) + 1;
        if (m == 8 && Text::IEquals(word, L"sept")) return 9;
    }
    return std::nullopt;
}

// The time of day after a date: "14:05", "14:05:09", "14:05:09.123", "2:05 PM", "T14:05:09Z".
bool ApplyTime(Invariant::DateTime& t, const std::vector<Token>& tokens, size_t at) {
    if (at < tokens.size() && tokens[at].Type == Token::Word && Text::IEquals(tokens[at].Text, L"T")) ++at;
    if (at == tokens.size()) return true;
    auto number = [&](size_t k, int limit) {
        return k < tokens.size() && tokens[k].Type == Token::Number && tokens[k].Text.size() <= 2 &&
               tokens[k].Value <= limit;
    };
    auto mark = [&](size_t k, wchar_t c) { return k < tokens.size() && tokens[k].Type == Token::Mark && tokens[k].Text[0] == c; };
    if (!number(at, 23) || !mark(at + 1, L':') || !number(at + 2, 59)) return false;
    int hour = tokens[at].Value;
    const int minute = tokens[at + 2].Value;
    int second = 0;
    at += 3;
    if (mark(at, L':')) {
        if (!number(at + 1, 59)) return false;
        second = tokens[at + 1].Value;
        at += 2;
        if (mark(at, L'.') && at + 1 < tokens.size() && tokens[at + 1].Type == Token::Number) at += 2;
    }
    if (at < tokens.size() && tokens[at].Type == Token::Word) {
        const auto word = tokens[at].Text;
        if (Text::IEquals(word, L"AM") || Text::IEquals(word, L"PM")) {
            if (hour < 1 || hour > 12) return false;
            hour = hour % 12 + (Text::IEquals(word, L"PM") ? 12 : 0);
            ++at;
        } else if (Text::IEquals(word, L"Z")) {
            ++at;
        }
    }
    if (at != tokens.size()) return false;
    t.Hour = hour;
    t.Minute = minute;
    t.Second = second;
    return true;
}

}  // namespace

std::optional<Invariant::DateTime> ParseCompact(std::wstring_view text) {
    if (text.size() != 8) return std::nullopt;
    for (wchar_t c : text) {
        if (!IsDigit(c)) return std::nullopt;
    }
    auto field = [&](size_t at, size_t length) {
        int value = 0;
        for (size_t i = at; i < at + length; ++i) value = value * 10 + (text[i] - L'0');
        return value;
    };
    return Make(field(0, 4), field(4, 2), field(6, 2));
}

std::optional<Invariant::DateTime> ParseGeneral(std::wstring_view text) {
    const auto parsed = Tokenize(Text::Trim(text));
    if (!parsed || parsed->empty()) return std::nullopt;
    const auto& tk = *parsed;
    auto num = [&](size_t k) { return k < tk.size() && tk[k].Type == Token::Number; };
    auto word = [&](size_t k) { return k < tk.size() && tk[k].Type == Token::Word; };
    auto sep = [&](size_t k, wchar_t a) { return k < tk.size() && tk[k].Type == Token::Mark && tk[k].Text[0] == a; };
    auto dateSep = [&](size_t k) { return sep(k, L'-') || sep(k, L'/') || sep(k, L'.'); };

    std::optional<Invariant::DateTime> date;
    size_t next = 0;
    if (num(0) && tk[0].Text.size() == 4 && dateSep(1) && num(2) && sep(3, tk[1].Text[0]) && num(4)) {
        date = Make(tk[0].Value, tk[2].Value, tk[4].Value);  // year first
        next = 5;
    } else if (num(0) && tk[0].Text.size() <= 2 && dateSep(1) && num(2) && sep(3, tk[1].Text[0]) && num(4) &&
               tk[4].Text.size() == 4) {
        date = Make(tk[4].Value, tk[0].Value, tk[2].Value);  // month first, as the invariant culture writes it
        next = 5;
    } else if (num(0) && word(1) && num(2) && tk[2].Text.size() == 4) {
        if (auto month = MonthNamed(tk[1].Text)) date = Make(tk[2].Value, *month, tk[0].Value);  // 1 March 2024
        next = 3;
    } else if (word(0) && num(1)) {
        const size_t yearAt = sep(2, L',') ? 3 : 2;  // March 1, 2024
        if (num(yearAt) && tk[yearAt].Text.size() == 4) {
            if (auto month = MonthNamed(tk[0].Text)) date = Make(tk[yearAt].Value, *month, tk[1].Value);
        }
        next = yearAt + 1;
    }
    if (!date || !ApplyTime(*date, tk, next)) return std::nullopt;
    return date;
}

std::optional<Invariant::DateTime> Parse(std::wstring_view text) {
    if (auto compact = ParseCompact(text)) return compact;
    return ParseGeneral(text);
}

std::wstring DayText(const std::optional<Invariant::DateTime>& date) {
    return date ? Invariant::Format(*date, L"yyyy-MM-dd") : std::wstring();
}

}  // namespace Vantorel::Core::InstallDate
