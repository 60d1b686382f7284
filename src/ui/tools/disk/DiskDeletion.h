#pragma once
// The Disk usage page's deletion rules with no window in them: what a deletion takes (the
// list's selection or the selected block, never the scanned root or the aggregate node),
// nested items dropped for the item that holds them, and the texts of the confirmation and
// the refusal. The summary and the failure dialog are every deletion's (DeletionModel.h).

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/files/DeletionOutcome.h"
#include "tools/disk/DiskNode.h"

namespace Vantorel::Ui::DiskDeletion {

// The confirmation names this many items, then "…".
inline constexpr size_t ListedItems = 12;
// The protected dialog shows this many lines.
inline constexpr size_t ListedLines = 10;

// The items a deletion takes: the list's selected items when there are two or more and the
// selected block is one of them (or none is selected), else the selected block alone.
[[nodiscard]] std::vector<const Core::DiskNode*> Targets(const std::vector<const Core::DiskNode*>& listSelection,
                                                         const Core::DiskNode* selected);
// The items without those below another item of the list (deleting the outer one takes them),
// order kept.
[[nodiscard]] std::vector<const Core::DiskNode*> WithoutNested(const std::vector<const Core::DiskNode*>& items);

// An installed program as the folder rule sees it: its install location as stored, and
// whether it is a system component or an update (never offered for uninstalling).
struct ProgramFolder {
    std::wstring installLocation;
    bool systemComponentOrUpdate = false;
};
// The first program whose install folder is the folder, lies inside it or holds it; a folder
// that holds a program's folder but that the guard (`guarded`: a reason or nothing) refuses
// passes that program over. Locations of three characters or fewer (a drive root) never
// apply. Nothing when no program applies.
[[nodiscard]] std::optional<size_t> OwningProgram(std::wstring_view folder, const std::vector<ProgramFolder>& programs,
                                                  const std::function<std::optional<std::wstring>(std::wstring_view)>& guarded);

// An item the guard refused, or one outside the scanned tree.
[[nodiscard]] std::wstring ProtectedLine(const std::wstring& path, const std::wstring& reason);
// The "Protected" dialog's message when nothing is left to delete.
[[nodiscard]] std::wstring ProtectedMessage(const std::vector<std::wstring>& protectedLines);

// An item the confirmation names: its path and its size as scanned.
struct Chosen {
    std::wstring path;
    int64_t size = 0;
    Core::FoundAs scannedAs = Core::FoundAs::Unknown;  // what the scan saw there
    bool sizeKnown = true;  // false once the disk holds something else there than the scan saw
};
// The items as the guard's pass found them just before the question (`found`, by index; may be
// shorter): one that is now something else than the scan saw (a link that became a real
// folder, a file that became a folder) has no known size.
[[nodiscard]] std::vector<Chosen> AsFoundNow(std::vector<Chosen> items, const std::vector<Core::FoundAs>& found);
struct Confirmation {
    std::wstring title, message, ok;
};
[[nodiscard]] Confirmation Confirm(bool recycle, const std::vector<Chosen>& allowed, size_t protectedCount);

}  // namespace Vantorel::Ui::DiskDeletion
