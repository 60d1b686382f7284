// The part of DiskNode that asks Windows: the machine's time zone.
#include "tools/disk/DiskNode.h"

#include "core/base/LocalTime.h"

namespace Vantorel::Core {

std::optional<Invariant::DateTime> DiskNode::ModifiedLocal() const {
    if (modified_ <= 0) return std::nullopt;
    return LocalTime::FromFileTime(modified_);
}

}  // namespace Vantorel::Core
