#pragma once
// Regular expressions on UTF-16 text (PCRE2, Unicode-aware, compiled once and JIT-accelerated).
// A compiled expression is immutable and may be shared by threads.

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Core {

struct RegexMatch {
    size_t Position = 0;
    size_t Length = 0;
    // Group 0 is the whole match; a group that took no part is empty.
    std::vector<std::optional<std::wstring>> Groups;
    [[nodiscard]] std::wstring Group(size_t index) const {
        return index < Groups.size() && Groups[index] ? *Groups[index] : std::wstring();
    }
};

class Regex {
public:
    // Throws std::invalid_argument for a malformed pattern (patterns are the program's own).
    explicit Regex(std::wstring_view pattern, bool ignoreCase = true);
    ~Regex();
    Regex(Regex&&) noexcept;
    Regex& operator=(Regex&&) noexcept;

    [[nodiscard]] bool IsMatch(std::wstring_view text) const;
    [[nodiscard]] std::optional<RegexMatch> Match(std::wstring_view text, size_t start = 0) const;
    [[nodiscard]] std::vector<RegexMatch> Matches(std::wstring_view text) const;
    // Replaces every match; "$1" and "${name}" in the replacement insert groups.
    [[nodiscard]] std::wstring Replace(std::wstring_view text, std::wstring_view replacement) const;

private:
    struct Compiled;
    std::unique_ptr<Compiled> compiled_;
};

}  // namespace Vantorel::Core
