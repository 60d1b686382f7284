#include "ui/pages/settings/SettingsPage.h"

#include <string>
#include <vector>

#include "app/AppState.h"
#include "app/L.h"
#include "core/base/AppPaths.h"
#include "core/base/Product.h"
#include "core/base/Settings.h"
#include "ui/controls/CheckNode.h"
#include "ui/controls/ComboNode.h"
#include "ui/kit/Kit.h"
#include "ui/pages/PageColumn.h"
#include "ui/pages/PageTable.h"
#include "ui/pages/settings/SettingsModel.h"

namespace Vantorel::Ui {

std::shared_ptr<SettingsPage> SettingsPage::Make(PageHost& host) {
    return std::shared_ptr<SettingsPage>(new SettingsPage(host));
}

SettingsPage::SettingsPage(PageHost& host) : PageOf(host) {
    const PageSlot& slot = PageSlots()[PageIndex::Settings];
    auto header = Kit::PageHeader(slot.icon, L::T(slot.label), L::T(L"Saved in settings.cfg next to the program."),
                                  nullptr);
    SetView(PageColumn(std::move(header), Kit::V(12, Kit::Card(BuildOptions(), 18), Kit::Card(BuildInformation(), 18)),
                       820));
}

NodePtr SettingsPage::BuildOptions() {
    std::vector<std::wstring> modes;
    for (const std::wstring_view mode : SettingsModel::ScanModes) modes.push_back(L::T(mode));
    auto combo = std::make_unique<ComboNode>(std::move(modes), SettingsModel::ScanModeFor(Core::Settings::ScanMode));
    combo->id = L"settings.scanMode";
    combo->minW = 240;
    combo->height = 34;
    combo->accessibleName = L::T(L"Default leftover scan");
    scanMode_ = combo.get();
    combo->onChanged = [](int selected) {
        Core::Settings::ScanMode = SettingsModel::ScanModeFor(selected);
        Core::Settings::Save();
    };
    auto options = Kit::V(12, Kit::H(10, Kit::Text(L::T(L"Default leftover scan"), 13, 400, Key::Text, false),
                                     std::move(combo)));
    const auto& table = SettingsModel::Options();
    for (size_t i = 0; i < table.size(); ++i) {
        const SettingsModel::Option& option = table[i];
        auto box = std::make_unique<CheckNode>(L::T(option.label));
        box->id = L"settings.option" + std::to_wstring(i);
        box->SetChecked(option.value);
        box->onChanged = [&option](CheckState state) {
            option.value = state == CheckState::Checked;
            Core::Settings::Save();
            if (option.reloadsPrograms) Fire(AppState::ReloadAsync());
        };
        options_.push_back(box.get());
        options->Add(std::move(box));
    }
    return options;
}

void SettingsPage::OnShown() {
    // The settings as they are now, not as they were when the page was built: programmatic,
    // so nothing is saved or reloaded.
    scanMode_->SetSelected(SettingsModel::ScanModeFor(Core::Settings::ScanMode));
    const auto& table = SettingsModel::Options();
    for (size_t i = 0; i < table.size(); ++i) options_[i]->SetChecked(table[i].value);
}

NodePtr SettingsPage::BuildInformation() {
    auto logo = Kit::Logo(48);
    auto name = Kit::Text(std::wstring(Core::Product::Name) + L" " + Core::Product::Version, 15, 600, Key::Text, false);
    name->id = L"settings.version";
    auto build = Kit::Text(SettingsModel::BuildLine(), 12, 400, Key::SubText, false);
    auto data = Kit::Text(L::T(L"Data (backups, logs): ") + Core::AppPaths::Data(), 12, 400, Key::SubText, true);
    data->id = L"settings.dataFolder";
    auto safety = Kit::Text(L::T(L"Safety: Windows, user profiles, Program Files roots, shared Microsoft keys and "
                                 L"critical services are never proposed or deleted, whatever a scan finds."),
                            12, 400, Key::SubText, true);
    return Kit::V(6, Kit::H(12, std::move(logo), Kit::V(2, std::move(name), std::move(build))), std::move(data),
                  std::move(safety));
}

}  // namespace Vantorel::Ui
