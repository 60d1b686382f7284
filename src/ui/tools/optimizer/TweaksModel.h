#pragma once
// The System tweaks tab's rules without a window: the filter, the selection buttons, the
// summary and the buttons' labels and states, the cards' badges, which tweaks "Restore Windows
// defaults" reverts, the questions and the result texts. OptimizerTweaksTab copies each TweakItem's
// facts here and shows what these return; every text comes back translated.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "ui/tools/optimizer/CleanupModel.h"

namespace Vantorel::Ui {

// What the tab reads and writes of one tweak (the texts are English keys of the text table).
struct TweakFacts {
    std::wstring category, title, description, note;
    int32_t risk = 0;  // 0 safe, 1 optional, 2 advanced
    bool applied = false;
    bool selected = false;
};

// What an apply or revert run came back with.
struct TweakOutcome {
    int32_t count = 0;
    std::wstring backupFolder;
    std::vector<std::wstring> errors;  // per tweak that failed or did not take effect
    std::vector<std::wstring> notes;   // per tweak put back to Windows' default for a damaged record
    bool needsReboot = false;
    // Asked for and not made (its reason); the apply went on without it.
    std::optional<std::wstring> restorePointFailure;
};

class TweaksModel {
public:
    using Tweaks = std::vector<TweakFacts>;
    enum class Filter : int { All, Default, Optional, Advanced, NotApplied, Applied };

    [[nodiscard]] static std::vector<std::wstring> FilterEntries();
    // The tweaks the filter shows, in order (an unknown filter shows all).
    [[nodiscard]] static std::vector<size_t> Visible(const Tweaks& tweaks, int filter);

    // "Select default (Safe)": the safe tweaks not yet applied, all others unticked.
    static void SelectDefaults(Tweaks& tweaks);
    // "Select all" ticks the shown tweaks only; "Select none" unticks the hidden ones too.
    static void SelectAll(Tweaks& tweaks, const std::vector<size_t>& visible);
    static void SelectNone(Tweaks& tweaks);

    [[nodiscard]] static std::vector<size_t> Selected(const Tweaks& tweaks);
    [[nodiscard]] static std::wstring Summary(const Tweaks& tweaks);
    [[nodiscard]] static std::wstring ApplyLabel(const Tweaks& tweaks);
    [[nodiscard]] static bool CanApply(const Tweaks& tweaks, bool busy);
    [[nodiscard]] static bool CanRestoreDefaults(const Tweaks& tweaks, bool busy);
    // "Restore Windows defaults": the ticked applied tweaks, else every applied one.
    [[nodiscard]] static std::vector<size_t> RevertTargets(const Tweaks& tweaks);

    [[nodiscard]] static std::vector<RowBadge> Badges(const TweakFacts& tweak);
    [[nodiscard]] static std::wstring CardText(const TweakFacts& tweak);

    [[nodiscard]] static std::wstring ConfirmApply(const Tweaks& tweaks, const std::vector<size_t>& chosen);
    [[nodiscard]] static std::wstring ConfirmRestore(const Tweaks& tweaks, const std::vector<size_t>& targets);
    [[nodiscard]] static std::wstring RevertQuestion(const TweakFacts& tweak);
    // The result dialogs: what was done, the backup, the errors, the damaged records' notes,
    // a restore point that could not be made, and (apply only) the reboot note.
    [[nodiscard]] static std::wstring ApplyResult(const TweakOutcome& outcome);
    [[nodiscard]] static std::wstring RevertResult(const TweakOutcome& outcome);
    // A run that threw (a backup that could not be written): nothing was changed by it; and a
    // restore point asked for that could not be made before it.
    [[nodiscard]] static std::wstring RunFailed(std::wstring_view reason,
                                                const std::optional<std::wstring>& restorePointFailure = std::nullopt);
};

}  // namespace Vantorel::Ui
