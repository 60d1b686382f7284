#pragma once
// Who and what the program is, in one place: the window title, the side bar and the Settings
// and About pages show these. Addresses are https only.

namespace Vantorel::Core::Product {

inline constexpr const wchar_t* Name = L"Vantorel";
inline constexpr const wchar_t* Version = L"1.0.0.0";
inline constexpr const wchar_t* Maker = L"Quellmark";
inline constexpr const wchar_t* Build = L"Native C++20 / Win32";
inline constexpr const wchar_t* Architecture = L"x64";
inline constexpr const wchar_t* Author = L"Minh Khoa Tran";
inline constexpr const wchar_t* Email = L"vantorel@quellmark.com";
inline constexpr const wchar_t* Website = L"https://quellmark.com/vantorel";

}  // namespace Vantorel::Core::Product
