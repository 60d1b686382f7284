#pragma once
// 24×24 path icons used in more than one place (the dialogs, the About page's side-bar entry).
// Pure.

namespace Vantorel::Ui::CommonIcons {

// An "i" in a circle.
inline constexpr const wchar_t* Info =
    L"M11,9H13V7H11M12,20C7.59,20 4,16.41 4,12C4,7.59 7.59,4 12,4C16.41,4 20,7.59 20,12C20,16.41 16.41,20 12,20M12,2A10,"
    L"10 0 0,0 2,12A10,10 0 0,0 12,22A10,10 0 0,0 22,12A10,10 0 0,0 12,2M11,17H13V11H11V17Z";
// An exclamation mark in a triangle.
inline constexpr const wchar_t* Warning = L"M13,14H11V10H13M13,18H11V16H13M1,21H23L12,2L1,21Z";

}  // namespace Vantorel::Ui::CommonIcons
