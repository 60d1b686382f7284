#include "ui/pages/PageTable.h"

#include "ui/graphics/CommonIcons.h"

namespace Vantorel {
namespace {

constexpr std::wstring_view GridIcon = L"M4,4H10V10H4Z M14,4H20V10H14Z M4,14H10V20H4Z M14,14H20V20H14Z";
constexpr std::wstring_view StoreIcon =
    L"M3,3H21V21H3Z M5,8V19H19V8Z M7,10H11V12.5H7Z M13,10H17V12.5H13Z M7,14.5H11V17H7Z M13,14.5H17V17H13Z";
constexpr std::wstring_view ShieldIcon =
    L"M12,2L20,5V11C20,16 16.5,20.5 12,22C7.5,20.5 4,16 4,11V5Z M11,7V13H13V7Z M11,15V17H13V15Z";
constexpr std::wstring_view CrosshairIcon =
    L"M4,12A8,8 0 1,0 20,12A8,8 0 1,0 4,12Z M6,12A6,6 0 1,1 18,12A6,6 0 1,1 6,12Z M11,1H13V4H11Z M11,20H13V23H11Z "
    L"M1,11H4V13H1Z M20,11H23V13H20Z M10.5,12A1.5,1.5 0 1,0 13.5,12A1.5,1.5 0 1,0 10.5,12Z";
constexpr std::wstring_view PadlockIcon =
    L"M5,10H19V21H5Z M11,13H13V18H11Z M8,10V7A4,4 0 0,1 16,7V10H14V7A2,2 0 0,0 10,7V10Z";
// A clock face open at the upper left, where an arrow turns it back.
constexpr std::wstring_view HistoryIcon =
    L"M12,3A9,9 0 1,1 3,12H5A7,7 0 1,0 12,5Z M1,12L4,8L7,12Z M11,7H13V11.5L16,13.5L15,15.2L11,12.6Z";
constexpr std::wstring_view GearIcon =
    L"F1 M5,12A7,7 0 1,1 19,12A7,7 0 1,1 5,12Z M17.8,10.4L22.2,10.4L22.2,13.6L17.8,13.6Z "
    L"M17.23,14.97L20.34,18.08L18.08,20.34L14.97,17.23Z M13.6,17.8L13.6,22.2L10.4,22.2L10.4,17.8Z "
    L"M9.03,17.23L5.92,20.34L3.66,18.08L6.77,14.97Z M6.2,13.6L1.8,13.6L1.8,10.4L6.2,10.4Z "
    L"M6.77,9.03L3.66,5.92L5.92,3.66L9.03,6.77Z M10.4,6.2L10.4,1.8L13.6,1.8L13.6,6.2Z "
    L"M14.97,6.77L18.08,3.66L20.34,5.92L17.23,9.03Z M9,12A3,3 0 1,0 15,12A3,3 0 1,0 9,12Z";
constexpr std::wstring_view TilesIcon = L"M3,3H13V14H3Z M15,3H21V9H15Z M15,11H21V21H15Z M3,16H13V21H3Z";
constexpr std::wstring_view SlidersIcon =
    L"F1 M3,5H21V7H3Z M3,11H21V13H3Z M3,17H21V19H3Z M5.5,6A2.5,2.5 0 1,1 10.5,6A2.5,2.5 0 1,1 5.5,6Z "
    L"M13.5,12A2.5,2.5 0 1,1 18.5,12A2.5,2.5 0 1,1 13.5,12Z M7.5,18A2.5,2.5 0 1,1 12.5,18A2.5,2.5 0 1,1 7.5,18Z";
}  // namespace

const std::array<PageSlot, PageCount>& PageSlots() noexcept {
    static constexpr std::array<PageSlot, PageCount> slots{{
        {L"Programs", GridIcon},
        {L"Windows apps", StoreIcon},
        {L"Bundled apps", ShieldIcon},
        {L"Forced uninstall", CrosshairIcon},
        {L"Stubborn files", PadlockIcon},
        {L"Backups & log", HistoryIcon},
        {L"Settings", GearIcon},
        {L"Disk usage", TilesIcon},
        {L"Windows optimizer", SlidersIcon},
        {L"About", Ui::CommonIcons::Info},
    }};
    return slots;
}

const std::vector<SidebarGroup>& SidebarGroups() {
    using namespace PageIndex;
    static const std::vector<SidebarGroup> groups{
        {L"UNINSTALL", {Programs, WindowsApps, BundledApps, ForcedUninstall}},
        {L"TOOLS", {WindowsOptimizer, DiskUsage, StubbornFiles, BackupsAndLog, Settings, About}},
    };
    return groups;
}

}  // namespace Vantorel
