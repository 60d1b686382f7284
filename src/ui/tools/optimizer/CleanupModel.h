#pragma once
// The Quick cleanup tab's rules without a window: the badges of a target's card, the selection
// buttons, the summary line, the clean button's label and state, the confirmation and the
// result texts. OptimizerCleanupTab only shows what these return; every text comes back translated.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "tools/cleanup/CleanupItem.h"
#include "ui/graphics/Color.h"
#include "ui/lists/RowBadges.h"

namespace Vantorel::Ui {

class CleanupModel {
public:
    using Items = std::vector<Core::CleanupItem>;
    enum class Pick : unsigned char { Defaults, All, None };

    // Kind ("DEFAULT", "OPTIONAL", "SLOW / OPTIONAL"), size or "DISM cleanup", what was kept
    // and why, last outcome (in the failure colour when it failed).
    [[nodiscard]] static std::vector<RowBadge> Badges(const Core::CleanupItem& item);
    // A target's last outcome as the page shows it: "OK", "Freed …", or "Failed: " and the
    // engine's words (translated where the text table knows them).
    [[nodiscard]] static std::wstring StatusText(const Core::CleanupItem& item);
    // "{0} files ({1}) kept: newer than a day" and the running installation's line, as apply.
    [[nodiscard]] static std::vector<std::wstring> KeptLines(const Core::KeptFiles& kept);
    // What a screen reader hears for a card: its title, badges and description.
    [[nodiscard]] static std::wstring CardText(const Core::CleanupItem& item);

    static void Select(Items& items, Pick pick);
    [[nodiscard]] static std::vector<size_t> SelectedIndexes(const Items& items);
    // Bytes of the ticked targets whose size is known.
    [[nodiscard]] static int64_t Reclaimable(const Items& items);
    [[nodiscard]] static std::wstring Summary(const Items& items);
    [[nodiscard]] static std::wstring CleanLabel(const Items& items);
    [[nodiscard]] static bool CanClean(const Items& items, bool busy);

    // The body of the confirmation: the ticked targets one per line with their known size.
    [[nodiscard]] static std::wstring ConfirmMessage(const Items& items);
    // The summary dialog after a clean that ran to its end: the targets cleaned (not those
    // that failed), the space freed, how many failed and what stayed.
    [[nodiscard]] static std::wstring ResultMessage(const Core::CleanupRunReport& report);
    // Copies what a clean of `cleaned` (copies of some of `items`) wrote back by target.
    static void TakeStatuses(Items& items, const Items& cleaned);
};

}  // namespace Vantorel::Ui
