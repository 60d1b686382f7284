#pragma once
// The power schemes the high-performance tweak deals with, and what powercfg prints about them.

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel::Core::PowerPlans {

inline constexpr std::wstring_view Balanced = L"381b4222-f694-41f0-9685-ff5bb260df2e";
inline constexpr std::wstring_view HighPerformance = L"8c5e7fda-e8bf-4a96-9a85-a6e23a8c635c";
inline constexpr std::wstring_view UltimatePerformance = L"e9a42b02-d5df-448d-aa00-03f14749eb61";
// The program's own copy of the high-performance scheme, made where Windows hides the original
// (modern-standby machines): one fixed GUID, so that it is recognised and never made twice.
inline constexpr std::wstring_view OwnHighPerformance = L"55deceac-df74-4803-b971-9138f4e2ef74";

// The first scheme GUID in powercfg's text, lower-cased ("Power Scheme GUID: 381b4222-...
// (Balanced)" in any language); nothing when there is none.
[[nodiscard]] std::optional<std::wstring> FirstGuid(std::wstring_view output);
// The output of /getactivescheme names a high-performance scheme (the original, Ultimate
// Performance or the program's own copy).
[[nodiscard]] bool IsHighPerformance(std::wstring_view activeSchemeOutput);

}  // namespace Vantorel::Core::PowerPlans
