#pragma once
// The ten pages of the main window at their fixed indexes (an index is a page's identity for
// Navigate), their side-bar labels (English keys of the text table) and icons, and the order
// the side bar lists them in under its two captions. Pure.

#include <array>
#include <string_view>
#include <vector>

namespace Vantorel {

struct PageSlot {
    std::wstring_view label;  // text table key
    std::wstring_view icon;   // 24×24 path
};

inline constexpr int PageCount = 10;

namespace PageIndex {
inline constexpr int Programs = 0, WindowsApps = 1, BundledApps = 2, ForcedUninstall = 3, StubbornFiles = 4,
                     BackupsAndLog = 5, Settings = 6, DiskUsage = 7, WindowsOptimizer = 8, About = 9;
}

[[nodiscard]] const std::array<PageSlot, PageCount>& PageSlots() noexcept;

struct SidebarGroup {
    std::wstring_view caption;  // text table key
    std::vector<int> pages;     // page indexes, top to bottom
};

// "UNINSTALL" with pages 0-3, "TOOLS" with the system tools and the program's own pages.
[[nodiscard]] const std::vector<SidebarGroup>& SidebarGroups();

namespace ShellIcons {
inline constexpr std::wstring_view Sun =
    L"F1 M8,12A4,4 0 1,1 16,12A4,4 0 1,1 8,12Z M18.9,11L22.1,11L22.1,13L18.9,13Z "
    L"M17.59,16.17L19.85,18.43L18.43,19.85L16.17,17.59Z M13,18.9L13,22.1L11,22.1L11,18.9Z "
    L"M7.83,17.59L5.57,19.85L4.15,18.43L6.41,16.17Z M5.1,13L1.9,13L1.9,11L5.1,11Z "
    L"M6.41,7.83L4.15,5.57L5.57,4.15L7.83,6.41Z M11,5.1L11,1.9L13,1.9L13,5.1Z "
    L"M16.17,6.41L18.43,4.15L19.85,5.57L17.59,7.83Z";
inline constexpr std::wstring_view Moon = L"M12,3A9,9 0 1,0 21,13A7,7 0 0,1 12,3Z";
// A written sign beside the letter A.
inline constexpr std::wstring_view Translate =
    L"M6,2H8V4H12V6H10C9.5,9 8,11.6 5.6,13.6L4.3,12.1C6.2,10.5 7.4,8.5 7.9,6H2V4H6Z "
    L"M13,21L17,10H19L23,21H21L20.1,18.5H15.9L15,21Z M16.6,16.5H19.4L18,12.6Z";
}  // namespace ShellIcons

}  // namespace Vantorel
