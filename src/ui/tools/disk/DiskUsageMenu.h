#pragma once
// The context menu of the Disk usage page's charts and list, with no window in it: which
// items it holds for the selected node, their texts and which of them can be chosen. The
// page shows it (PopupMenu) and carries out the chosen command.

#include <optional>
#include <string>
#include <vector>

#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui::DiskUsageMenu {

enum class Command { Open, ShowInExplorer, CopyPath, Rescan, Separator, RemoveSafely, Recycle, Delete };

struct Entry {
    Command command;
    std::wstring text;  // translated; empty for the separator
    bool enabled = true;
};

// The menu for the selected node (null: nothing selected) while the page is `busy` or not;
// `ruleTitle` is the English title of the storage-area or installed-program rule that applies
// to it, when one does: only then does the menu offer to remove it safely.
[[nodiscard]] std::vector<Entry> Entries(const Core::DiskNode* selected, bool busy,
                                         const std::optional<std::wstring>& ruleTitle);

}  // namespace Vantorel::Ui::DiskUsageMenu
