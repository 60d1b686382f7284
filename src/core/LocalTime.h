#pragma once
// The machine's local clock as a civil date and time.

#include "core/support/Invariant.h"

namespace Vantorel::Core::LocalTime {

[[nodiscard]] Invariant::DateTime Now();

}  // namespace Vantorel::Core::LocalTime
