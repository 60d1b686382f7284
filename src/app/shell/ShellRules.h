#pragma once
// The main window's decisions that need no window: the full-screen mode's window states,
// the page a Safe Mode start opens on, the side bar's version and foot lines, the status
// bar's text of an activity-log entry.

#include <optional>
#include <string>
#include <string_view>

namespace Vantorel {

enum class WindowState { Normal, Maximized, Minimized };

// Full-screen mode for the disk charts: the side bar and status bar go, and a normal window is
// maximised for the time; leaving restores only what entering changed.
class FocusModeRule {
public:
    [[nodiscard]] bool On() const noexcept { return on_; }
    // The state to give the window, or nothing to leave it as it is.
    [[nodiscard]] std::optional<WindowState> Set(bool on, WindowState current) noexcept;

private:
    bool on_ = false;
    WindowState saved_ = WindowState::Normal;
};

struct SafeModeStart {
    bool showBundledApps = false;  // the page for removing protected security software
    bool showNotice = false;       // "normal boot is already restored"
};

// After the first load of the program list: restored = this start undid the program's own
// Safe Mode boot; safeModeBoot = Windows runs in Safe Mode now.
[[nodiscard]] SafeModeStart SafeModeStartFor(bool restored, bool safeModeBoot) noexcept;

// The side bar's version line under the product name: "Version 1.0.0.0", translated.
[[nodiscard]] std::wstring VersionLine(std::wstring_view version);
// The side bar's foot: "Windows x64", " • Safe Mode" while Windows runs in it, " • x64 build";
// translated.
[[nodiscard]] std::wstring SidebarFooter(bool safeModeBoot);

// The status bar's text of an activity-log entry: without its time stamp and the two spaces
// after it ("2025-03-01 10:00:00  ", 21 characters) when it is longer than that.
[[nodiscard]] std::wstring StatusTextOf(std::wstring_view entry);

}  // namespace Vantorel
