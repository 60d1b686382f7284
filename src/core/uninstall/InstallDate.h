#pragma once
// The install date texts that uninstall registrations carry: "yyyyMMdd" as Windows Installer
// writes it, or a free date text as other installers write it, read culture-invariantly.

#include "core/support/Invariant.h"

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::InstallDate {

// Exactly eight digits forming a real calendar day.
[[nodiscard]] std::optional<Invariant::DateTime> ParseCompact(std::wstring_view text);
// Invariant date texts: "2024-03-01", "2024/3/1 14:05:09", "2024-03-01T14:05:09Z",
// "03/01/2024" (month first), "1 March 2024", "Mar 1, 2024"; with or without a time of day.
[[nodiscard]] std::optional<Invariant::DateTime> ParseGeneral(std::wstring_view text);
// ParseCompact, then ParseGeneral.
[[nodiscard]] std::optional<Invariant::DateTime> Parse(std::wstring_view text);
// "yyyy-MM-dd", as the program lists show an install date; empty without one.
[[nodiscard]] std::wstring DayText(const std::optional<Invariant::DateTime>& date);

}  // namespace Vantorel::Core::InstallDate
