#include "tools/startup/StartupApproved.h"

namespace Vantorel::Core::StartupApproved {

Bytes Build(bool enabled, uint64_t disabledAt) {
    Bytes bytes{};
    bytes[0] = enabled ? 0x02 : 0x03;
    if (!enabled) {
        for (int i = 0; i < 8; ++i) bytes[4 + i] = static_cast<uint8_t>(disabledAt >> (8 * i));
    }
    return bytes;
}

bool IsEnabled(std::optional<std::span<const uint8_t>> binaryValue) {
    if (!binaryValue || binaryValue->size() < 4) return true;
    return ((*binaryValue)[0] & 1) == 0;
}

}  // namespace Vantorel::Core::StartupApproved
