#pragma once
// The Installed programs page's 24×24 path icons (its header uses the side bar's grid).

namespace Vantorel::Ui::ProgramIcons {

// A circular arrow.
inline constexpr const wchar_t* Refresh =
    L"M17.65,6.35C16.2,4.9 14.21,4 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20C15.73,20 18.84,17.45 19.73,14H17.65"
    L"C16.83,16.33 14.61,18 12,18A6,6 0 0,1 6,12A6,6 0 0,1 12,6C13.66,6 15.14,6.69 16.22,7.78L13,11H20V4L17.65,6.35Z";
// A bin with its lid.
inline constexpr const wchar_t* Trash =
    L"M19,4H15.5L14.5,3H9.5L8.5,4H5V6H19M6,19A2,2 0 0,0 8,21H16A2,2 0 0,0 18,19V7H6V19Z";
// Rings around a centre with a sweep line.
inline constexpr const wchar_t* Radar =
    L"M12,2A10,10 0 1,0 22,12H20A8,8 0 1,1 12,4V2M12,6A6,6 0 1,0 18,12H16A4,4 0 1,1 12,8V6"
    L"M12,10A2,2 0 1,0 14,12H12V10M13,11L19.3,4.7L20.7,6.1L14.4,12.4Z";
inline constexpr const wchar_t* Close =
    L"M19,6.41L17.59,5L12,10.59L6.41,5L5,6.41L10.59,12L5,17.59L6.41,19L12,13.41L17.59,19L19,17.59L13.41,12L19,6.41Z";
inline constexpr const wchar_t* Folder =
    L"M10,4H4C2.89,4 2,4.89 2,6V18A2,2 0 0,0 4,20H20A2,2 0 0,0 22,18V8C22,6.89 21.1,6 20,6H12L10,4Z";
// Three stacked discs.
inline constexpr const wchar_t* Database =
    L"M12,3C7.58,3 4,4.79 4,7C4,9.21 7.58,11 12,11C16.42,11 20,9.21 20,7C20,4.79 16.42,3 12,3"
    L"M4,9V12C4,14.21 7.58,16 12,16C16.42,16 20,14.21 20,12V9C20,11.21 16.42,13 12,13C7.58,13 4,11.21 4,9"
    L"M4,14V17C4,19.21 7.58,21 12,21C16.42,21 20,19.21 20,17V14C20,16.21 16.42,18 12,18C7.58,18 4,16.21 4,14Z";
inline constexpr const wchar_t* Magnifier =
    L"M9.5,3A6.5,6.5 0 0,1 16,9.5C16,11.11 15.41,12.59 14.44,13.73L14.71,14H15.5L20.5,19L19,20.5L14,15.5V14.71"
    L"L13.73,14.44C12.59,15.41 11.11,16 9.5,16A6.5,6.5 0 0,1 3,9.5A6.5,6.5 0 0,1 9.5,3"
    L"M9.5,5C7,5 5,7 5,9.5C5,12 7,14 9.5,14C12,14 14,12 14,9.5C14,7 12,5 9.5,5Z";
// Two overlapping sheets.
inline constexpr const wchar_t* Copy =
    L"M19,21H8V7H19M19,5H8A2,2 0 0,0 6,7V21A2,2 0 0,0 8,23H19A2,2 0 0,0 21,21V7A2,2 0 0,0 19,5"
    L"M16,1H4A2,2 0 0,0 2,3V17H4V3H16V1Z";
// A box seen from a corner: the tile of a program without an icon.
inline constexpr const wchar_t* Package =
    L"M12,2L3,7V17L12,22L21,17V7L12,2M12,4.3L18.6,8L12,11.7L5.4,8L12,4.3M5,9.7L11,13.1V19.5L5,16.1V9.7"
    L"M13,19.5V13.1L19,9.7V16.1L13,19.5Z";
// A shield with an exclamation mark.
inline constexpr const wchar_t* ShieldAlert =
    L"M12,1L3,5V11C3,16.55 6.84,21.74 12,23C17.16,21.74 21,16.55 21,11V5L12,1M11,7H13V13H11V7M11,15H13V17H11V15Z";

}  // namespace Vantorel::Ui::ProgramIcons
