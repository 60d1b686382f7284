#include "app/shell/Pages.h"

#include <stdexcept>

#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "app/shell/PageHeaderSlot.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/disk/DiskUsagePage.h"
#include "ui/pages/programs/ProgramsPage.h"
#include "ui/pages/wizard/UninstallWizard.h"

namespace Vantorel {

std::shared_ptr<Ui::Page> MakePage(int index, MainWindow& owner) {
    if (index < 0 || index >= PageCount) throw std::out_of_range("No page at this index.");
    if (index == PageIndex::Programs) return Ui::ProgramsPage::Make(owner, &Ui::UninstallWizard::Run);
    if (index == PageIndex::DiskUsage) return Ui::DiskUsagePage::Make(owner, &Ui::UninstallWizard::Run);
    const PageSlot& slot = PageSlots()[static_cast<size_t>(index)];
    return std::make_shared<PageHeaderSlot>(owner, slot.icon, L::T(slot.label));
}

}  // namespace Vantorel
