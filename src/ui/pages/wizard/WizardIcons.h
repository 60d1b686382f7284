#pragma once
// The wizard's 24×24 path icons.

#include "ui/graphics/CommonIcons.h"

namespace Vantorel::Ui::WizardIcons {

inline constexpr const wchar_t* Shield = CommonIcons::ShieldAlert;
inline constexpr const wchar_t* Package =
    L"M21,16.5C21,16.88 20.79,17.21 20.47,17.38L12.57,21.82C12.41,21.94 12.21,22 12,22C11.79,22 11.59,21.94 11.43,"
    L"21.82L3.53,17.38C3.21,17.21 3,16.88 3,16.5V7.5C3,7.12 3.21,6.79 3.53,6.62L11.43,2.18C11.59,2.06 11.79,2 12,"
    L"2C12.21,2 12.41,2.06 12.57,2.18L20.47,6.62C20.79,6.79 21,7.12 21,7.5V16.5M12,4.15L5,8.09V15.91L12,19.85L19,"
    L"15.91V8.09L12,4.15Z";
inline constexpr const wchar_t* Trash = CommonIcons::Trash;
inline constexpr const wchar_t* Magnifier = CommonIcons::Magnifier;
inline constexpr const wchar_t* Cross = CommonIcons::Cross;
inline constexpr const wchar_t* Check = L"M21,7L9,19L3.5,13.5L4.91,12.09L9,16.17L19.59,5.59L21,7Z";
inline constexpr const wchar_t* Delete =
    L"M15,16H19V18H15V16M15,8H22V10H15V8M15,12H21V14H15V12M3,18A2,2 0 0,0 5,20H11A2,2 0 0,0 13,18V8H3V18M5,10H11V18H5V10M10,"
    L"4H6L5,5H2V7H14V5H11L10,4Z";
inline constexpr const wchar_t* Folder = CommonIcons::Folder;
inline constexpr const wchar_t* Power =
    L"M16.56,5.44L15.11,6.89C16.84,7.94 18,9.83 18,12A6,6 0 0,1 12,18A6,6 0 0,1 6,12C6,9.83 7.16,7.94 8.88,6.88L7.44,"
    L"5.44C5.36,6.88 4,9.28 4,12A8,8 0 0,0 12,20A8,8 0 0,0 20,12C20,9.28 18.64,6.88 16.56,5.44M13,3H11V13H13";

}  // namespace Vantorel::Ui::WizardIcons
