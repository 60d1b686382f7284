#include "core/support/Regex.h"

#include <pcre2.h>

#include <stdexcept>

namespace Vantorel::Core {
namespace {

static_assert(sizeof(PCRE2_UCHAR) == sizeof(wchar_t), "PCRE2 code unit must match wchar_t");

PCRE2_SPTR Units(std::wstring_view text) { return reinterpret_cast<PCRE2_SPTR>(text.data()); }

struct MatchData {
    explicit MatchData(const pcre2_code* code) : Data(pcre2_match_data_create_from_pattern(code, nullptr)) {
        if (!Data) throw std::bad_alloc();
    }
    ~MatchData() { pcre2_match_data_free(Data); }
    MatchData(const MatchData&) = delete;
    MatchData& operator=(const MatchData&) = delete;
    pcre2_match_data* Data;
};

}  // namespace

struct Regex::Compiled {
    pcre2_code* Code = nullptr;
    ~Compiled() { pcre2_code_free(Code); }
};

Regex::Regex(std::wstring_view pattern, bool ignoreCase) : compiled_(std::make_unique<Compiled>()) {
    // Invalid UTF-16 in the subject (lone surrogates from the registry) must not fail a match.
    uint32_t options = PCRE2_UTF | PCRE2_UCP | PCRE2_MATCH_INVALID_UTF;
    if (ignoreCase) options |= PCRE2_CASELESS;
    int error = 0;
    PCRE2_SIZE offset = 0;
    compiled_->Code = pcre2_compile(Units(pattern), pattern.size(), options, &error, &offset, nullptr);
    if (!compiled_->Code) throw std::invalid_argument("invalid regular expression");
    pcre2_jit_compile(compiled_->Code, PCRE2_JIT_COMPLETE);  // falls back to the interpreter on failure
}

Regex::~Regex() = default;
Regex::Regex(Regex&&) noexcept = default;
Regex& Regex::operator=(Regex&&) noexcept = default;

bool Regex::IsMatch(std::wstring_view text) const { return Match(text).has_value(); }

std::optional<RegexMatch> Regex::Match(std::wstring_view text, size_t start) const {
    if (start > text.size()) return std::nullopt;
    MatchData match(compiled_->Code);
    const int rc = pcre2_match(compiled_->Code, Units(text), text.size(), start, 0, match.Data, nullptr);
    if (rc <= 0) return std::nullopt;
    const PCRE2_SIZE* ovector = pcre2_get_ovector_pointer(match.Data);
    RegexMatch result;
    result.Position = ovector[0];
    result.Length = ovector[1] - ovector[0];
    uint32_t groups = 0;
    pcre2_pattern_info(compiled_->Code, PCRE2_INFO_CAPTURECOUNT, &groups);
    for (uint32_t i = 0; i <= groups; ++i) {
        if (static_cast<int>(i) < rc && ovector[2 * i] != PCRE2_UNSET)
            result.Groups.emplace_back(std::wstring(text.substr(ovector[2 * i], ovector[2 * i + 1] - ovector[2 * i])));
        else
            result.Groups.emplace_back(std::nullopt);
    }
    return result;
}

std::vector<RegexMatch> Regex::Matches(std::wstring_view text) const {
    std::vector<RegexMatch> all;
    size_t start = 0;
    while (auto m = Match(text, start)) {
        start = m->Position + (m->Length == 0 ? 1 : m->Length);
        all.push_back(std::move(*m));
        if (start > text.size()) break;
    }
    return all;
}

std::wstring Regex::Replace(std::wstring_view text, std::wstring_view replacement) const {
    std::wstring out(text.size() + 64, L'\0');
    for (int attempt = 0; attempt < 2; ++attempt) {
        PCRE2_SIZE length = out.size();
        const int rc = pcre2_substitute(compiled_->Code, Units(text), text.size(), 0,
                                        PCRE2_SUBSTITUTE_GLOBAL | PCRE2_SUBSTITUTE_OVERFLOW_LENGTH, nullptr, nullptr,
                                        Units(replacement), replacement.size(),
                                        reinterpret_cast<PCRE2_UCHAR*>(out.data()), &length);
        if (rc >= 0) {
            out.resize(length);
            return out;
        }
        if (rc != PCRE2_ERROR_NOMEMORY) throw std::invalid_argument("invalid replacement");
        out.assign(length + 1, L'\0');
    }
    throw std::runtime_error("replacement did not fit");
}

}  // namespace Vantorel::Core
