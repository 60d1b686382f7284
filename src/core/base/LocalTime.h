#pragma once
// The machine's local clock as a civil date and time.

#include "core/support/Invariant.h"

#include <cstdint>
#include <optional>

namespace Vantorel::Core::LocalTime {

[[nodiscard]] Invariant::DateTime Now();
// A UTC FILETIME (100-ns ticks since 1601) in the machine's local time; nothing for a time
// Windows cannot convert.
[[nodiscard]] std::optional<Invariant::DateTime> FromFileTime(int64_t utcTicks);

}  // namespace Vantorel::Core::LocalTime
