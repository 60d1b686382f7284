#pragma once
// Removes the leftovers the user kept ticked: every registry key, value and service key is
// saved in one backup just before it goes; services, tasks, values, keys, files and folders
// in that order, deeper paths first; each outcome goes to the backup's readable lines and to
// the activity log. Every item passes the safety guard again at the moment it is removed:
// the review before may have lasted minutes.

#include "core/files/DeletionOutcome.h"
#include "core/files/Unlocker.h"
#include "core/uninstall/CleanReport.h"
#include "core/uninstall/Leftover.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace Vantorel::Core {

class Cleaner {
public:
    // Throws std::runtime_error before removing anything when the backup cannot be created.
    // With recycle, the files and folders the Recycle Bin does not take wait until every other
    // item is done; then `askPermanent` is asked once (on this thread) about all of them: yes
    // deletes them for good through the force delete, no (or no question) keeps them, each
    // reported as not removed with the bin's reason. All in the one backup.
    [[nodiscard]] static CleanReport Execute(const std::vector<Leftover>& items, const std::optional<std::wstring>& backupTitle,
                                             bool recycle, bool force,
                                             const std::function<void(const std::wstring&)>& progress = {},
                                             const PermanentQuestion& askPermanent = {});

    // Removal order: Service 0, Task 1, RegistryValue 2, RegistryKey 3, File 4, Folder 5.
    [[nodiscard]] static int Rank(LeftoverKind kind) noexcept;
    // The items in removal order: by rank, then deeper paths first.
    [[nodiscard]] static std::vector<Leftover> Ordered(const std::vector<Leftover>& items);

    // Nothing on success, else the error text.
    [[nodiscard]] static std::optional<std::wstring> DeleteKey(const RegLoc& key);
    [[nodiscard]] static std::optional<std::wstring> DeleteValue(const Leftover& item);
    [[nodiscard]] static std::optional<std::wstring> DeleteTask(const Leftover& item);
    // A file or folder through the one deletion of what the user chose: to the Recycle Bin
    // when asked (never a driver file; what it does not take stays, with its reason), the
    // force delete for the rest.
    [[nodiscard]] static DeletionOutcome DeletePath(const Leftover& item, bool recycle, bool force);
};

}  // namespace Vantorel::Core
