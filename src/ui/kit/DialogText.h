#pragma once
// The texts that dialogs and detail panels build from lists: a bullet per name, the first N
// of a long list with what is left over ("... and {0} more", or "  + N" under a short list of
// evidence), the first N errors. Texts reach these translated; only the "more" line is
// looked up here. Pure.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace Vantorel::Ui::DialogText {

inline constexpr std::wstring_view Bullet = L"\u2022 ";  // "• "
inline constexpr std::wstring_view Cross = L"\u2717 ";   // "✗ ", a failure

// The first `max` items, each after `mark`, and how many were left out.
struct Capped {
    std::vector<std::wstring> lines;
    size_t more = 0;
};
[[nodiscard]] Capped FirstOf(const std::vector<std::wstring>& items, size_t max, std::wstring_view mark = Bullet);

// "... and {0} more" (translated) for a count above 0, else empty.
[[nodiscard]] std::wstring AndMore(size_t more);
// "  + N" for a count above 0, else empty (not translated: a sign and a number).
[[nodiscard]] std::wstring PlusMore(size_t more);

// One line per item, "• " + item, joined by line feeds: the body of a confirmation.
[[nodiscard]] std::wstring BulletLines(const std::vector<std::wstring>& items);
// The first `max` items one per line, then "\n…" when some were left out: an error list.
[[nodiscard]] std::wstring FirstLines(const std::vector<std::wstring>& items, size_t max);

}  // namespace Vantorel::Ui::DialogText
