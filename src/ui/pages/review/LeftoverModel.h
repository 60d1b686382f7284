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

    // Ticks or unticks the item of a row; false for a row outside the current tab.
    bool ToggleRow(int row);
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

// The kinds' icons (24×24 paths).
namespace LeftoverIcons {
inline constexpr const wchar_t* Database = CommonIcons::Database;
inline constexpr const wchar_t* Folder = CommonIcons::Folder;
inline constexpr const wchar_t* Cog =
    L"M12,15.5A3.5,3.5 0 0,1 8.5,12A3.5,3.5 0 0,1 12,8.5A3.5,3.5 0 0,1 15.5,12A3.5,3.5 0 0,1 12,15.5M19.43,"
    L"12.97C19.47,12.65 19.5,12.33 19.5,12C19.5,11.67 19.47,11.34 19.43,11L21.54,9.37C21.73,9.22 21.78,8.95 "
    L"21.66,8.73L19.66,5.27C19.54,5.05 19.27,4.96 19.05,5.05L16.56,6.05C16.04,5.66 15.5,5.32 14.87,5.07L14.5,"
    L"2.42C14.46,2.18 14.25,2 14,2H10C9.75,2 9.54,2.18 9.5,2.42L9.13,5.07C8.5,5.32 7.96,5.66 7.44,6.05L4.95,"
    L"5.05C4.73,4.96 4.46,5.05 4.34,5.27L2.34,8.73C2.21,8.95 2.27,9.22 2.46,9.37L4.57,11C4.53,11.34 4.5,11.67 "
    L"4.5,12C4.5,12.33 4.53,12.65 4.57,12.97L2.46,14.63C2.27,14.78 2.21,15.05 2.34,15.27L4.34,18.73C4.46,18.95 "
    L"4.73,19.03 4.95,18.95L7.44,17.94C7.96,18.34 8.5,18.68 9.13,18.93L9.5,21.58C9.54,21.82 9.75,22 10,22H14C14.25,"
    L"22 14.46,21.82 14.5,21.58L14.87,18.93C15.5,18.67 16.04,18.34 16.56,17.94L19.05,18.95C19.27,19.03 19.54,"
    L"18.95 19.66,18.73L21.66,15.27C21.78,15.05 21.73,14.78 21.54,14.63L19.43,12.97Z";
inline constexpr const wchar_t* Clock =
    L"M12,20A8,8 0 0,0 20,12A8,8 0 0,0 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20M12,2A10,10 0 0,1 22,12A10,10 0 "
    L"0,1 12,22C6.47,22 2,17.5 2,12A10,10 0 0,1 12,2M12.5,7V12.25L17,14.92L16.25,16.15L11,13V7H12.5Z";
inline constexpr const wchar_t* Link =
    L"M3.9,12C3.9,10.29 5.29,8.9 7,8.9H11V7H7A5,5 0 0,0 2,12A5,5 0 0,0 7,17H11V15.1H7C5.29,15.1 3.9,13.71 "
    L"3.9,12M8,13H16V11H8V13M17,7H13V8.9H17C18.71,8.9 20.1,10.29 20.1,12C20.1,13.71 18.71,15.1 17,15.1H13V17H17A5,"
    L"5 0 0,0 22,12A5,5 0 0,0 17,7Z";
inline constexpr const wchar_t* File =
    L"M14,2H6A2,2 0 0,0 4,4V20A2,2 0 0,0 6,22H18A2,2 0 0,0 20,20V8L14,2M18,20H6V4H13V9H18V20Z";
inline constexpr const wchar_t* OpenExternal =
    L"M14,3V5H17.59L7.76,14.83L9.17,16.24L19,6.41V10H21V3M19,19H5V5H12V3H5C3.89,3 3,3.9 3,5V19A2,2 0 0,0 5,"
    L"21H19A2,2 0 0,0 21,19V12H19V19Z";
inline constexpr const wchar_t* Copy = CommonIcons::Copy;
}  // namespace LeftoverIcons

}  // namespace Vantorel::Ui
