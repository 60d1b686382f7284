#pragma once
// The Installed programs page's 24×24 path icons (its header uses the side bar's grid).

#include "ui/graphics/CommonIcons.h"

namespace Vantorel::Ui::ProgramIcons {

// A circular arrow.
inline constexpr const wchar_t* Refresh =
    L"M17.65,6.35C16.2,4.9 14.21,4 12,4A8,8 0 0,0 4,12A8,8 0 0,0 12,20C15.73,20 18.84,17.45 19.73,14H17.65"
    L"C16.83,16.33 14.61,18 12,18A6,6 0 0,1 6,12A6,6 0 0,1 12,6C13.66,6 15.14,6.69 16.22,7.78L13,11H20V4L17.65,6.35Z";
// A bin with its lid.
inline constexpr const wchar_t* Trash = CommonIcons::Trash;
// Rings around a centre with a sweep line.
inline constexpr const wchar_t* Radar =
    L"M12,2A10,10 0 1,0 22,12H20A8,8 0 1,1 12,4V2M12,6A6,6 0 1,0 18,12H16A4,4 0 1,1 12,8V6"
    L"M12,10A2,2 0 1,0 14,12H12V10M13,11L19.3,4.7L20.7,6.1L14.4,12.4Z";
inline constexpr const wchar_t* Close = CommonIcons::Cross;
inline constexpr const wchar_t* Folder = CommonIcons::Folder;
// Three stacked discs.
inline constexpr const wchar_t* Database = CommonIcons::Database;
inline constexpr const wchar_t* Magnifier = CommonIcons::Magnifier;
// Two overlapping sheets.
inline constexpr const wchar_t* Copy = CommonIcons::Copy;
// A box seen from a corner: the tile of a program without an icon.
inline constexpr const wchar_t* Package =
    L"M12,2L3,7V17L12,22L21,17V7L12,2M12,4.3L18.6,8L12,11.7L5.4,8L12,4.3M5,9.7L11,13.1V19.5L5,16.1V9.7"
    L"M13,19.5V13.1L19,9.7V16.1L13,19.5Z";
// A shield with an exclamation mark.
inline constexpr const wchar_t* ShieldAlert = CommonIcons::ShieldAlert;

}  // namespace Vantorel::Ui::ProgramIcons
