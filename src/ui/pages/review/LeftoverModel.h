#pragma once
// The review list's rules without a window: which leftovers each tab shows and how many,
// the tab labels, ticking one item or a group on the current tab, how a row looks by kind and
// certainty, its reason line, and where "Open location" goes. The view wires these to the
// list; the scanner's records stay the wizard's (the view copies the ticks back to them).

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/uninstall/LeftoverKind.h"
#include "ui/graphics/Color.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/lists/TickSet.h"

namespace Vantorel::Ui {

// What the list needs of one leftover, read from the scanner's record once.
struct LeftoverFacts {
    Core::LeftoverKind kind = Core::LeftoverKind::RegistryKey;
    bool certain = false;
    bool selected = false;  // preselected by the scanner: the model's first ticks
    bool hasPath = false;
    std::wstring display;  // the record's one-line text, as it came from the registry or disk
    std::wstring reason;   // untranslated, one of LeftoverReason (may be empty)
    std::wstring program;  // the program whose scan found it (may be empty)
};

// The tabs, in order.
enum class LeftoverTab : int { All = 0, Registry = 1, FilesAndFolders = 2, ServicesAndTasks = 3 };
inline constexpr int LeftoverTabCount = 4;

enum class LeftoverGroup { All, None, OnlyCertain };

// Where an item's location opens: the registry editor at its key (keys, values and services,
// whose key is the service's own), Explorer at its path (folders, files and task files).
enum class LocationOpener { Nothing, RegistryEditor, Explorer };

struct KindLook {
    const wchar_t* icon;  // a 24×24 path
    Rgba colour;
};

// How a row's main line is set: certain items stand out, similar-name matches recede.
struct RowEmphasis {
    int weight;
    float opacity;
};

class LeftoverModel {
public:
    explicit LeftoverModel(std::vector<LeftoverFacts> items);

    [[nodiscard]] const std::vector<LeftoverFacts>& Items() const noexcept { return items_; }
    [[nodiscard]] LeftoverTab Tab() const noexcept { return tab_; }
    void SetTab(LeftoverTab tab);
    // The items of the current tab, as indices into Items, in Items order.
    [[nodiscard]] const std::vector<size_t>& Visible() const noexcept { return visible_; }
    // The item shown in a row of the current tab; nothing (npos) outside.
    [[nodiscard]] size_t ItemAt(int row) const noexcept;
    // That item's facts; null outside.
    [[nodiscard]] const LeftoverFacts* FactsAt(int row) const noexcept;
    // Counted once: the items never change, only their ticks.
    [[nodiscard]] size_t Count(LeftoverTab tab) const noexcept { return counts_[static_cast<size_t>(tab)]; }
    // "Registry (12)", translated.
    [[nodiscard]] std::wstring TabLabel(LeftoverTab tab) const;
    [[nodiscard]] size_t SelectedCount() const noexcept { return ticks_.Count(); }
    // The ticks by item (all tabs); the list ticks rows of the current tab through them.
    [[nodiscard]] TickSet& Ticks() noexcept { return ticks_; }
    [[nodiscard]] bool IsTicked(size_t item) const { return ticks_.IsTicked(item); }

    // Every item of the current tab only: all ticked, none, or exactly the certain ones.
    void SelectGroup(LeftoverGroup group);

    [[nodiscard]] static const wchar_t* TabName(LeftoverTab tab) noexcept;  // English
    [[nodiscard]] static bool TabShows(LeftoverTab tab, Core::LeftoverKind kind) noexcept;
    [[nodiscard]] static KindLook LookOf(Core::LeftoverKind kind, std::wstring_view reason) noexcept;
    [[nodiscard]] static RowEmphasis EmphasisOf(bool certain) noexcept;
    // The translated reason, then "  •  " and the program when there is one.
    [[nodiscard]] static std::wstring ReasonLine(std::wstring_view reason, std::wstring_view program);
    [[nodiscard]] static LocationOpener OpenerOf(Core::LeftoverKind kind, bool hasPath) noexcept;

private:
    void Refill();

    std::vector<LeftoverFacts> items_;
    TickSet ticks_;  // the items never change: by position
    LeftoverTab tab_ = LeftoverTab::All;
    std::vector<size_t> visible_;
    std::array<size_t, LeftoverTabCount> counts_{};
};

}  // namespace Vantorel::Ui
