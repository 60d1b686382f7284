#include "app/shell/Pages.h"

#include <stdexcept>

#include "app/L.h"
#include "app/shell/PageHeaderSlot.h"
#include "app/shell/PageTable.h"

namespace Vantorel {

std::shared_ptr<IPage> MakePage(int index, MainWindow&) {
    if (index < 0 || index >= PageCount) throw std::out_of_range("No page at this index.");
    const PageSlot& slot = PageSlots()[static_cast<size_t>(index)];
    return std::make_shared<PageHeaderSlot>(slot.icon, L::T(slot.label));
}

}  // namespace Vantorel
