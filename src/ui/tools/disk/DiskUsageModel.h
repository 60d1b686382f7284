#pragma once
// The rules of the Disk usage page with no window in them: what the path box means, which
// items the list shows, the percentages, the detail pane's lines and the status texts.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/support/Invariant.h"
#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui::DiskUsageModel {

// The list shows at most this many children of the folder on screen.
inline constexpr size_t MaxListItems = 1000;

// The folder the path box names: quotes around it dropped, "d:" read as "D:\", a drive root
// in either slash as "D:\", anything else normalized; nothing for a blank or relative text.
[[nodiscard]] std::optional<std::wstring> Target(std::wstring_view text,
                                                 const std::function<bool(std::wstring_view)>& folderExists);

// The children the list shows, largest first: folders always, files only when not empty.
[[nodiscard]] std::vector<const Core::DiskNode*> ListItems(const Core::DiskNode* folder);
// The list's item that holds `node`: itself when it is a child of `current`, else its
// ancestor that is one; null when it lies outside `current`.
[[nodiscard]] const Core::DiskNode* ListItemFor(const Core::DiskNode* node, const Core::DiskNode* current);

// "  •  12.5%" of the folder on screen (`base`), or of its own parent when it lies outside;
// empty for the base itself or an empty base.
[[nodiscard]] std::wstring Percent(const Core::DiskNode& node, const Core::DiskNode* base);
// A row's bar: the share of its parent, 0..100.
[[nodiscard]] double ShareOfParent(const Core::DiskNode& node);

// What screen readers read for an item of the list or a block of a chart: all that its row
// shows ("Documents, 1.2 GB, 34% of Data, 1,204 files"; a file's modification date instead
// of the file count, when known).
[[nodiscard]] std::wstring SpokenLine(const Core::DiskNode& node, const std::optional<Core::Invariant::DateTime>& modified);

// The detail pane: its title and its lines, joined by "\r\n"; `modified` is the node's time in
// the machine's local time (DiskNode::ModifiedLocal), when known.
[[nodiscard]] std::pair<std::wstring, std::wstring> Detail(const Core::DiskNode* node, const Core::DiskNode* base,
                                                           const std::optional<Core::Invariant::DateTime>& modified);
// The hover line under the chart.
[[nodiscard]] std::wstring HoverLine(const Core::DiskNode* node, const Core::DiskNode* base);
// The folder title above the chart.
[[nodiscard]] std::wstring FolderTitle(const Core::DiskNode* folder);

// The treemap's and the sunburst's depth limits for a detail level (0 low, 1 medium, 2 high).
[[nodiscard]] std::pair<int, int> DepthLimits(int level);

// The node of a path in the tree under `root`: below the root, each name as the folder listed
// it exactly, else the one name that differs from it only in case; none where two names
// differ from it only in case (the folder tells case apart). Null outside the tree or for a
// path among an aggregate node's files.
[[nodiscard]] const Core::DiskNode* Find(const Core::DiskNode* root, std::wstring_view path);

// The status line while a scan runs.
[[nodiscard]] std::wstring Progress(int64_t files, int64_t folders, int64_t bytes, std::wstring_view currentPath);
// The status line after a scan or a change; `drive` is the drive's used and free space when
// it could be read (drive roots only).
struct DriveSpace {
    int64_t used = 0, free = 0;
};
[[nodiscard]] std::wstring Summary(std::wstring_view prefix, const Core::DiskNode* root, std::optional<DriveSpace> drive);
// True for a root that is a whole drive ("C:\").
[[nodiscard]] bool IsDriveRoot(const Core::DiskNode& root);

}  // namespace Vantorel::Ui::DiskUsageModel
