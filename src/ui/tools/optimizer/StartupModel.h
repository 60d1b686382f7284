#pragma once
// The Startup apps tab's rules without a window: what a card shows of an entry, the search,
// the summary line and the load's failure text. OptimizerStartupTab copies each StartupEntry's
// facts here and shows what these return; every text comes back translated, and the names
// and commands from the registry or the Startup folders come back through Text::Shown.

#include <cstddef>
#include <string>
#include <vector>

#include "ui/tools/optimizer/CleanupModel.h"

namespace Vantorel::Ui {

// What the tab reads of one startup entry.
struct StartupFacts {
    std::wstring name;
    std::wstring command;
    std::wstring source;  // "HKCU Run", "Startup (User)", ... (not translated)
    bool enabled = true;
    bool broken = false;
    bool inRegistry = true;  // a Run value (it has a key to open), not a Startup-folder file
};

class StartupModel {
public:
    // The buttons of a card, left to right: a Run value's card has all three, a file's no
    // "Open registry key".
    enum class Button : unsigned char { ShowInExplorer, OpenRegistry, Remove };

    // The entries whose name or command holds the search (trimmed, any letter case), in order.
    [[nodiscard]] static std::vector<size_t> Shown(const std::vector<StartupFacts>& entries, std::wstring_view search);
    // "{0} startup items shown of {1} • {2} enabled" [+ "  •  {0} broken"], the counts over all.
    [[nodiscard]] static std::wstring Summary(const std::vector<StartupFacts>& entries, size_t shown);
    [[nodiscard]] static std::wstring FailedLoad(std::wstring_view reason);

    [[nodiscard]] static std::vector<RowBadge> Badges(const StartupFacts& entry);
    [[nodiscard]] static std::vector<Button> Buttons(const StartupFacts& entry);
    [[nodiscard]] static std::wstring ButtonText(Button button);
    [[nodiscard]] static std::wstring Name(const StartupFacts& entry);
    [[nodiscard]] static std::wstring Command(const StartupFacts& entry);
    // What a screen reader hears for a card.
    [[nodiscard]] static std::wstring CardText(const StartupFacts& entry);
    [[nodiscard]] static std::wstring RemoveQuestion(const StartupFacts& entry);
};

}  // namespace Vantorel::Ui
