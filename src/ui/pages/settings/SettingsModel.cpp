#include "ui/pages/settings/SettingsModel.h"

#include "core/base/Product.h"
#include "core/base/Settings.h"

namespace Vantorel::Ui::SettingsModel {

int32_t ScanModeFor(int selected) noexcept {
    return selected >= 0 && selected < static_cast<int>(ScanModes.size()) ? selected : 0;
}

const std::array<Option, 4>& Options() {
    using Core::Settings;
    static const std::array<Option, 4> options = {{
        {L"Create a System Restore point before uninstalling", Settings::RestorePoint, false},
        {L"Move deleted files and folders to the Recycle Bin", Settings::RecycleBin, false},
        {L"Show system components (hidden from Control Panel)", Settings::ShowSystem, true},
        {L"Show Windows updates and patches", Settings::ShowUpdates, true},
    }};
    return options;
}

std::wstring BuildLine() {
    using namespace Core::Product;
    return std::wstring(Maker) + L" \u2022 " + Build + L" \u2022 " + Architecture;
}

}  // namespace Vantorel::Ui::SettingsModel
