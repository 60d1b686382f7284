#pragma once
// The StartupApproved values with which Task Manager switches a startup item on and off while
// the Run value or the shortcut itself stays: REG_BINARY, 12 bytes; byte 0 is 2 when enabled
// and 3 when disabled, bytes 1-3 are zero, bytes 4-11 hold the UTC FILETIME of disabling
// (zero when enabled).

#include <array>
#include <cstdint>
#include <optional>
#include <span>

namespace Vantorel::Core::StartupApproved {

using Bytes = std::array<uint8_t, 12>;

// disabledAt: the FILETIME written into a disabled value (ignored when enabling).
[[nodiscard]] Bytes Build(bool enabled, uint64_t disabledAt);

// The reading rule: enabled when the value is missing (or not binary), shorter than 4 bytes, or
// its first byte is even; disabled when the first byte is odd, as Task Manager reads it.
[[nodiscard]] bool IsEnabled(std::optional<std::span<const uint8_t>> binaryValue);

}  // namespace Vantorel::Core::StartupApproved
