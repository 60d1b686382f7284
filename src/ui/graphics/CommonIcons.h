#pragma once
// The program's one catalogue of 24×24 path icons, named by what they stand for (the shape in
// the comment). Pages, dialogs and the kit take their icons from here; a page's own header
// icon comes from the page table. Pure.

namespace Vantorel::Ui::CommonIcons {

// An "i" in a circle.
inline constexpr const wchar_t* Info =
    L"M11,9H13V7H11M12,20C7.59,20 4,16.41 4,12C4,7.59 7.59,4 12,4C16.41,4 20,7.59 20,12C20,16.41 16.41,20 "
    L"12,20M12,2A10,10 0 0,0 2,12A10,10 0 0,0 12,22A10,10 0 0,0 22,12A10,10 0 0,0 12,2M11,17H13V11H11V17Z";
// An exclamation mark in a triangle.
inline constexpr const wchar_t* Warning = L"M13,14H11V10H13M13,18H11V16H13M1,21H23L12,2L1,21Z";

// A folder.
inline constexpr const wchar_t* Folder =
    L"M10,4H4C2.89,4 2,4.89 2,6V18A2,2 0 0,0 4,20H20A2,2 0 0,0 22,18V8C22,6.89 21.1,6 20,6H12L10,4Z";
// Three stacked discs: the registry.
inline constexpr const wchar_t* Database =
    L"M12,3C7.58,3 4,4.79 4,7C4,9.21 7.58,11 12,11C16.42,11 20,9.21 20,7C20,4.79 16.42,3 12,3M4,9V12C4,14.21 "
    L"7.58,16 12,16C16.42,16 20,14.21 20,12V9C20,11.21 16.42,13 12,13C7.58,13 4,11.21 4,9M4,14V17C4,19.21 "
    L"7.58,21 12,21C16.42,21 20,19.21 20,17V14C20,16.21 16.42,18 12,18C7.58,18 4,16.21 4,14Z";
// Two sheets: copy to the clipboard.
inline constexpr const wchar_t* Copy =
    L"M19,21H8V7H19M19,5H8A2,2 0 0,0 6,7V21A2,2 0 0,0 8,23H19A2,2 0 0,0 21,21V7A2,2 0 0,0 19,5M16,1H4A2,2 "
    L"0 0,0 2,3V17H4V3H16V1Z";
// A bin: uninstall.
inline constexpr const wchar_t* Trash =
    L"M19,4H15.5L14.5,3H9.5L8.5,4H5V6H19M6,19A2,2 0 0,0 8,21H16A2,2 0 0,0 18,19V7H6V19Z";
// A magnifier: search, scan.
inline constexpr const wchar_t* Magnifier =
    L"M9.5,3A6.5,6.5 0 0,1 16,9.5C16,11.11 15.41,12.59 14.44,13.73L14.71,14H15.5L20.5,19L19,20.5L14,15.5V14.71L13.73,"
    L"14.44C12.59,15.41 11.11,16 9.5,16A6.5,6.5 0 0,1 3,9.5A6.5,6.5 0 0,1 9.5,3M9.5,5C7,5 5,7 5,9.5C5,12 7,"
    L"14 9.5,14C12,14 14,12 14,9.5C14,7 12,5 9.5,5Z";
// A cross: close, stop, clear.
inline constexpr const wchar_t* Cross =
    L"M19,6.41L17.59,5L12,10.59L6.41,5L5,6.41L10.59,12L5,17.59L6.41,19L12,13.41L17.59,19L19,17.59L13.41,12L19,"
    L"6.41Z";
// A shield with an exclamation mark: bundled software.
inline constexpr const wchar_t* ShieldAlert =
    L"M12,1L3,5V11C3,16.55 6.84,21.74 12,23C17.16,21.74 21,16.55 21,11V5L12,1M11,7H13V13H11V7M11,15H13V17H11V15Z";

// A shield with a tick: nothing harmful found.
inline constexpr const wchar_t* ShieldCheck =
    L"M10,17L6,13L7.41,11.59L10,14.17L16.59,7.58L18,9M12,1L3,5V11C3,16.55 6.84,21.74 12,23C17.16,21.74 21,16.55 21,"
    L"11V5L12,1Z";
// A box with an arrow out of it: opens in the browser.
inline constexpr const wchar_t* ExternalLink =
    L"M14,3V5H17.59L7.76,14.83L9.17,16.24L19,6.41V10H21V3M19,19H5V5H12V3H5C3.89,3 3,3.9 3,5V19A2,2 0 0,0 5,21H19A2,"
    L"2 0 0,0 21,19V12H19V19Z";

// A circular arrow: reload.
inline constexpr const wchar_t* Refresh =
    L"M17.65,6.35C16.2,4.9 14.21,4 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20C15.73,20 18.84,17.45 19.73,14H17.65"
    L"C16.83,16.33 14.61,18 12,18A6,6 0 0,1 6,12A6,6 0 0,1 12,6C13.66,6 15.14,6.69 16.22,7.78L13,11H20V4L17.65,6.35Z";
// Rings around a centre with a sweep line: scan for leftovers only.
inline constexpr const wchar_t* ScanOnly =
    L"M12,2A10,10 0 1,0 22,12H20A8,8 0 1,1 12,4V2M12,6A6,6 0 1,0 18,12H16A4,4 0 1,1 12,8V6"
    L"M12,10A2,2 0 1,0 14,12H12V10M13,11L19.3,4.7L20.7,6.1L14.4,12.4Z";
// A box seen from a corner: a program (the tile of one without an icon of its own).
inline constexpr const wchar_t* Program =
    L"M12,2L3,7V17L12,22L21,17V7L12,2M12,4.3L18.6,8L12,11.7L5.4,8L12,4.3M5,9.7L11,13.1V19.5L5,16.1V9.7"
    L"M13,19.5V13.1L19,9.7V16.1L13,19.5Z";
// A tick: done, found nothing, a log line.
inline constexpr const wchar_t* Done = L"M21,7L9,19L3.5,13.5L4.91,12.09L9,16.17L19.59,5.59L21,7Z";
// A bin beside lines: delete the chosen items.
inline constexpr const wchar_t* DeleteItems =
    L"M15,16H19V18H15V16M15,8H22V10H15V8M15,12H21V14H15V12M3,18A2,2 0 0,0 5,20H11A2,2 0 0,0 13,18V8H3V18M5,10H11V18H5V10M10,"
    L"4H6L5,5H2V7H14V5H11L10,4Z";
// A power symbol: restart Windows.
inline constexpr const wchar_t* Restart =
    L"M16.56,5.44L15.11,6.89C16.84,7.94 18,9.83 18,12A6,6 0 0,1 12,18A6,6 0 0,1 6,12C6,9.83 7.16,7.94 8.88,6.88L7.44,"
    L"5.44C5.36,6.88 4,9.28 4,12A8,8 0 0,0 12,20A8,8 0 0,0 20,12C20,9.28 18.64,6.88 16.56,5.44M13,3H11V13H13";
// A padlock: stubborn files, closing the programs that lock them.
inline constexpr const wchar_t* Padlock =
    L"M5,10H19V21H5Z M11,13H13V18H11Z M8,10V7A4,4 0 0,1 16,7V10H14V7A2,2 0 0,0 10,7V10Z";
// Two chain links: a shortcut, an address (mail).
inline constexpr const wchar_t* Link =
    L"M3.9,12C3.9,10.29 5.29,8.9 7,8.9H11V7H7A5,5 0 0,0 2,12A5,5 0 0,0 7,17H11V15.1H7C5.29,15.1 3.9,13.71 3.9,12"
    L"M8,13H16V11H8V13M17,7H13V8.9H17C18.71,8.9 20.1,10.29 20.1,12C20.1,13.71 18.71,15.1 17,15.1H13V17H17"
    L"A5,5 0 0,0 22,12A5,5 0 0,0 17,7Z";
// Four panes: Windows (its own tools).
inline constexpr const wchar_t* WindowsLogo = L"M3,5.5L10.5,4.5V11.5H3Z M11.5,4.3L21,3V11.5H11.5Z M3,12.5H10.5V19.5L3,18.5Z M11.5,12.5H21V21L11.5,19.7Z";

// The cross: stop a running operation.
inline constexpr const wchar_t* Stop = Cross;
// A leftover's kind: a service, a scheduled task, a file.
inline constexpr const wchar_t* Service =
    L"M12,15.5A3.5,3.5 0 0,1 8.5,12A3.5,3.5 0 0,1 12,8.5A3.5,3.5 0 0,1 15.5,12A3.5,3.5 0 0,1 12,15.5M19.43,"
    L"12.97C19.47,12.65 19.5,12.33 19.5,12C19.5,11.67 19.47,11.34 19.43,11L21.54,9.37C21.73,9.22 21.78,8.95 "
    L"21.66,8.73L19.66,5.27C19.54,5.05 19.27,4.96 19.05,5.05L16.56,6.05C16.04,5.66 15.5,5.32 14.87,5.07L14.5,"
    L"2.42C14.46,2.18 14.25,2 14,2H10C9.75,2 9.54,2.18 9.5,2.42L9.13,5.07C8.5,5.32 7.96,5.66 7.44,6.05L4.95,"
    L"5.05C4.73,4.96 4.46,5.05 4.34,5.27L2.34,8.73C2.21,8.95 2.27,9.22 2.46,9.37L4.57,11C4.53,11.34 4.5,11.67 "
    L"4.5,12C4.5,12.33 4.53,12.65 4.57,12.97L2.46,14.63C2.27,14.78 2.21,15.05 2.34,15.27L4.34,18.73C4.46,18.95 "
    L"4.73,19.03 4.95,18.95L7.44,17.94C7.96,18.34 8.5,18.68 9.13,18.93L9.5,21.58C9.54,21.82 9.75,22 10,22H14C14.25,"
    L"22 14.46,21.82 14.5,21.58L14.87,18.93C15.5,18.67 16.04,18.34 16.56,17.94L19.05,18.95C19.27,19.03 19.54,"
    L"18.95 19.66,18.73L21.66,15.27C21.78,15.05 21.73,14.78 21.54,14.63L19.43,12.97Z";
inline constexpr const wchar_t* ScheduledTask =
    L"M12,20A8,8 0 0,0 20,12A8,8 0 0,0 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20M12,2A10,10 0 0,1 22,12A10,10 0 "
    L"0,1 12,22C6.47,22 2,17.5 2,12A10,10 0 0,1 12,2M12.5,7V12.25L17,14.92L16.25,16.15L11,13V7H12.5Z";
inline constexpr const wchar_t* File =
    L"M14,2H6A2,2 0 0,0 4,4V20A2,2 0 0,0 6,22H18A2,2 0 0,0 20,20V8L14,2M18,20H6V4H13V9H18V20Z";

// An arrow pointing up: one level up.
inline constexpr const wchar_t* Up = L"M13,20H11V8L5.5,13.5L4.08,12.08L12,4.16L19.92,12.08L18.5,13.5L13,8V20Z";
// A house: back to the start.
inline constexpr const wchar_t* Home = L"M10,20V14H14V20H19V12H22L12,3L2,12H5V20H10Z";
// A pie with a slice out: a sunburst.
inline constexpr const wchar_t* Pie = L"M11,2V22C5.9,21.5 2,17.2 2,12C2,6.8 5.9,2.5 11,2M13,2V11H22C21.5,6.2 17.8,2.5 13,2M13,13V22C17.7,21.5 21.5,17.8 22,13H13Z";
// Four corners pointing out: full screen.
inline constexpr const wchar_t* Expand = L"M5,5H10V7H7V10H5V5M14,5H19V10H17V7H14V5M17,14H19V19H14V17H17V14M10,17V19H5V14H7V17H10Z";
// Four corners pointing in: leave full screen.
inline constexpr const wchar_t* Collapse = L"M14,14H19V16H16V19H14V14M5,14H10V19H8V16H5V14M8,5H10V10H5V8H8V5M19,8V10H14V5H16V8H19Z";

}  // namespace Vantorel::Ui::CommonIcons
