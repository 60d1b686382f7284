#include "ui/tools/disk/DiskUsageMenu.h"

#include "app/L.h"

namespace Vantorel::Ui::DiskUsageMenu {

std::vector<Entry> Entries(const Core::DiskNode* selected, bool busy, const std::optional<std::wstring>& ruleTitle) {
    const bool ok = selected && !busy;
    // The aggregate node stands for many small files: nothing can be opened, shown or deleted
    // as one item.
    const bool plain = ok && !selected->IsAggregate();
    const bool folder = ok && selected->IsDirectory() && !selected->IsLink();
    const bool deletable = plain && selected->Parent();
    std::vector<Entry> entries{
        {Command::Open, L::T(L"Open folder"), folder && !selected->Children().empty()},
        {Command::ShowInExplorer, L::T(L"Show in Explorer"), plain},
        {Command::CopyPath, L::T(L"Copy path"), plain},
        {Command::Rescan, L::T(L"Rescan"), plain && folder},
        {Command::Separator, {}, true},
    };
    if (ok && ruleTitle)
        entries.push_back({Command::RemoveSafely, L::T(*ruleTitle) + L": " + L::T(L"remove safely..."), true});
    entries.push_back({Command::Recycle, L::T(L"Move to Recycle Bin"), deletable});
    entries.push_back({Command::Delete, L::T(L"Delete permanently"), deletable});
    return entries;
}

}  // namespace Vantorel::Ui::DiskUsageMenu
