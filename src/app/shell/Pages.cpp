#include "app/shell/Pages.h"

#include <stdexcept>

#include "app/L.h"
#include "app/shell/MainWindow.h"
#include "app/shell/PageHeaderSlot.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/about/AboutPage.h"
#include "ui/pages/backups/BackupsPage.h"
#include "ui/pages/settings/SettingsPage.h"
#include "ui/pages/bundleware/BundlewarePage.h"
#include "ui/pages/forced/ForcedPage.h"
#include "ui/tools/disk/DiskUsagePage.h"
#include "ui/pages/programs/ProgramsPage.h"
#include "ui/pages/storeapps/StoreAppsPage.h"
#include "ui/pages/wizard/UninstallWizard.h"
#include "ui/tools/stubborn/StubbornPage.h"
#include "ui/tools/optimizer/OptimizerPage.h"

namespace Vantorel {

std::shared_ptr<Ui::Page> MakePage(int index, MainWindow& owner) {
    if (index < 0 || index >= PageCount) throw std::out_of_range("No page at this index.");
    if (index == PageIndex::Programs) return Ui::ProgramsPage::Make(owner, &Ui::UninstallWizard::Run);
    if (index == PageIndex::StubbornFiles) return Ui::StubbornPage::Make(owner);
    if (index == PageIndex::BackupsAndLog) return Ui::BackupsPage::Make(owner);
    if (index == PageIndex::Settings) return Ui::SettingsPage::Make(owner);
    if (index == PageIndex::About) return Ui::AboutPage::Make(owner);
    if (index == PageIndex::WindowsOptimizer) return Ui::OptimizerPage::Make(owner);
    if (index == PageIndex::WindowsApps) return Ui::StoreAppsPage::Make(owner);
    if (index == PageIndex::BundledApps) return Ui::BundlewarePage::Make(owner);
    if (index == PageIndex::ForcedUninstall) return Ui::ForcedPage::Make(owner);
    if (index == PageIndex::DiskUsage) return Ui::DiskUsagePage::Make(owner, &Ui::UninstallWizard::Run);
    const PageSlot& slot = PageSlots()[static_cast<size_t>(index)];
    return std::make_shared<PageHeaderSlot>(owner, slot.icon, L::T(slot.label));
}

}  // namespace Vantorel
