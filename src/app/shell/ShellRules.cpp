#include "app/shell/ShellRules.h"

#include "app/Format.h"
#include "app/L.h"

namespace Vantorel {

std::optional<WindowState> FocusModeRule::Set(bool on, WindowState current) noexcept {
    if (on == on_) return std::nullopt;
    on_ = on;
    if (on) {
        saved_ = current;
        if (current == WindowState::Normal) return WindowState::Maximized;
        return std::nullopt;
    }
    // A window the user had maximised before stays maximised.
    if (saved_ == WindowState::Normal && current == WindowState::Maximized) return WindowState::Normal;
    return std::nullopt;
}

SafeModeStart SafeModeStartFor(bool restored, bool safeModeBoot) noexcept {
    return {restored || safeModeBoot, restored};
}

std::wstring VersionLine(std::wstring_view version) { return Format(L::T(L"Version {0}"), version); }

std::wstring SidebarFooter(bool safeModeBoot) {
    return L::T(L"Windows x64") + (safeModeBoot ? L" \u2022 " + L::T(L"Safe Mode") : std::wstring()) + L" \u2022 " +
           L::T(L"x64 build");
}

std::wstring StatusTextOf(std::wstring_view entry) {
    constexpr size_t stamp = 21;
    return std::wstring(entry.size() > stamp ? entry.substr(stamp) : entry);
}

}  // namespace Vantorel
