#pragma once
// What the Settings page edits: the default leftover-scan mode and the four options, which
// setting each stores into, and which of them change what the program list holds. The
// page saves every change at once. No Windows here.

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>

namespace Vantorel::Ui::SettingsModel {

// The scan-mode choices in ScanMode order (text table keys).
inline constexpr std::array<std::wstring_view, 3> ScanModes = {L"Safe", L"Moderate (recommended)", L"Advanced"};
// The stored mode for the combo's selection: Safe when nothing (or nothing known) is selected.
[[nodiscard]] int32_t ScanModeFor(int selected) noexcept;

struct Option {
    std::wstring_view label;  // text table key
    std::atomic<bool>& value;
    bool reloadsPrograms;     // the program list is built with this setting as its filter
};
[[nodiscard]] const std::array<Option, 4>& Options();

// "Quellmark • <build> • x64" under the version.
[[nodiscard]] std::wstring BuildLine();

}  // namespace Vantorel::Ui::SettingsModel
