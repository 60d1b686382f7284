// The Disk usage page's context menu and the commands it shares with the detail pane's
// buttons: what a command acts on, taken when it is asked for, and how it is carried out.
#include "ui/tools/disk/DiskUsagePage.h"

#include "ui/controls/PopupMenu.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"
#include "ui/runtime/Worker.h"

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;
using DiskUsageMenu::Command;

const wchar_t* IconOf(Command command) {
    switch (command) {
        case Command::Open: return CommonIcons::Folder;
        case Command::ShowInExplorer: return CommonIcons::ExternalLink;
        case Command::CopyPath: return CommonIcons::Copy;
        case Command::Rescan: return CommonIcons::Refresh;
        case Command::RemoveSafely: return CommonIcons::ShieldAlert;
        case Command::Recycle: return CommonIcons::Trash;
        case Command::Delete: return CommonIcons::DeleteItems;
        case Command::Separator: break;
    }
    return L"";
}

}  // namespace

void DiskUsagePage::OpenMenu(HWND owner, POINT screen) { Fire(OpenMenuAsync(owner, screen)); }

Task<> DiskUsagePage::OpenMenuAsync(HWND owner, POINT screen) {
    const auto page = Hold();
    // The menu acts on what it was opened for; its loop runs the dispatcher, so the items
    // carry paths, found again in the tree when one is chosen.
    const CommandTarget target = TargetNow();
    std::optional<Core::SpaceRule> rule = rule_;
    if (ruleWanted_) {
        // A right click selects as it opens the menu: the menu waits for the new selection's
        // rule, and is dropped when the selection changed meanwhile.
        const uint64_t generation = ruleGeneration_;
        rule = co_await SelectionRuleAsync();
        if (!page || generation != ruleGeneration_) co_return;
    }
    PopupMenu menu;
    for (const auto& entry :
         DiskUsageMenu::Entries(nav_.Selected(), bar_.Busy(), rule ? std::optional(rule->Title) : std::nullopt)) {
        if (entry.command == Command::Separator) {
            menu.AddSeparator();
            continue;
        }
        menu.Add(entry.text, Bound([command = entry.command, target](DiskUsagePage& page) { page.Run(command, target); }),
                 IconOf(entry.command), entry.command == Command::Delete);
        menu.Items().back().enabled = entry.enabled;
    }
    (void)menu.Show(owner ? owner : Owner(), screen);  // the page is held until the menu closes
}

DiskUsagePage::CommandTarget DiskUsagePage::TargetNow() const { return nav_.TargetOf(list_->Selected()); }

void DiskUsagePage::Run(Command command, const CommandTarget& target) {
    const DiskNode* node = target.path.empty() ? nullptr : nav_.Find(target.path);
    switch (command) {
        case Command::Open: Activate(node); break;
        case Command::ShowInExplorer:
            if (node) Fire(ShowInExplorerAsync(target.path));
            break;
        case Command::CopyPath:
            if (node) Fire(Kit::CopyText(*View(), target.path));
            break;
        case Command::Rescan: Fire(RescanAsync(node)); break;
        case Command::RemoveSafely:
            if (node) Fire(SafeOrDeleteAsync(target.path));
            break;
        case Command::Recycle: Fire(DeleteTargetsAsync(true, target.targets)); break;
        case Command::Delete: Fire(DeleteTargetsAsync(false, target.targets)); break;
        case Command::Separator: break;
    }
}

Task<> DiskUsagePage::ShowInExplorerAsync(std::wstring path) {
    // One at a time: a share that stopped answering holds one worker, not one a press.
    const auto page = Hold();
    const std::optional<OperationFlow> showing = showingInExplorer_.Begin();
    if (!showing) co_return;
    const ExplorerShow show = showInExplorer_;
    co_await Worker([&] { show(path); });
}

}  // namespace Vantorel::Ui
