#include "ui/pages/storeapps/StoreAppsModel.h"

#include <algorithm>
#include <utility>

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui {

bool StoreAppsModel::Load(Core::StoreListing listing) {
    const bool newFailure = listing.Error && listing.Error != failure_;
    apps_ = std::move(listing.Apps);
    failure_ = std::move(listing.Error);
    std::vector<std::wstring> ids;
    ids.reserve(apps_.size());
    for (const auto& app : apps_) ids.push_back(app.PackageFullName);
    ticks_.Load(std::move(ids));
    visible_.clear();
    ++generation_;
    return newFailure;
}

void StoreAppsModel::Apply(std::wstring_view search, bool showSystem) {
    const std::wstring query(Core::Text::Trim(search));
    visible_.clear();
    for (size_t i = 0; i < apps_.size(); ++i) {
        if ((showSystem || ShownWithoutSystem(apps_[i])) && Matches(apps_[i], query)) visible_.push_back(i);
    }
}

std::wstring StoreAppsModel::CountText() const {
    if (failure_) return L::T(L"Windows apps could not be listed.");
    return Format(L::T(L"{0} apps shown of {1}"), visible_.size(), apps_.size());
}

std::wstring StoreAppsModel::FailureText() const {
    if (!failure_) return {};
    // PowerShell's first line names the failure; the rest (where, which category) is in the
    // activity log.
    const std::wstring_view reason = *failure_;
    return L::T(L"Windows PowerShell did not list the apps installed for this account, so none can be shown or "
                L"removed. Press Refresh to try again; if it keeps failing, Windows PowerShell or the app deployment "
                L"service may be turned off on this computer.") +
           L"\n" +
           Format(L::T(L"Details: {0}"),
                  Core::Text::Shown(Core::Text::Trim(reason.substr(0, reason.find_first_of(L"\r\n")))));
}

std::vector<Core::StoreApp> StoreAppsModel::Targets(const std::vector<size_t>& selected) const {
    std::vector<Core::StoreApp> targets;
    for (size_t index : ticks_.Targets(selected)) {
        if (index < apps_.size()) targets.push_back(apps_[index]);
    }
    return targets;
}

bool StoreAppsModel::SetIcon(uint64_t generation, size_t index, std::shared_ptr<const ImagePixels> icon) {
    if (generation != generation_ || index >= apps_.size()) return false;
    apps_[index].Icon = std::move(icon);
    return true;
}

bool StoreAppsModel::ShownWithoutSystem(const Core::StoreApp& app) noexcept {
    return !app.IsSystem && !app.NonRemovable;
}

bool StoreAppsModel::Matches(const Core::StoreApp& app, std::wstring_view query) {
    const std::wstring_view trimmed = Core::Text::Trim(query);
    if (trimmed.empty()) return true;
    return Core::Text::IContains(app.DisplayName, trimmed) || Core::Text::IContains(app.Name, trimmed) ||
           Core::Text::IContains(app.Publisher, trimmed);
}

std::wstring StoreAppsModel::SubText(const Core::StoreApp& app) {
    return Core::Text::Shown(app.Name) + L"  \u2022  " + Core::Text::Shown(app.Publisher) + L"  \u2022  " +
           Core::Text::Shown(app.Version);
}

std::vector<RowBadge> StoreAppsModel::Badges(const Core::StoreApp& app) {
    std::vector<RowBadge> badges;
    if (!Core::Text::IsBlank(app.Architecture)) badges.push_back({Core::Text::Shown(app.Architecture), Colors::Accent});
    if (app.IsSystem) badges.push_back({L::T(L"SYSTEM"), Colors::Warn});
    if (app.NonRemovable) badges.push_back({L::T(L"NOT REMOVABLE"), Colors::Danger});
    return badges;
}

std::wstring StoreAppsModel::SpokenText(const Core::StoreApp& app) {
    std::wstring text = Core::Text::Shown(app.DisplayName);
    for (const RowBadge& badge : Badges(app)) text += L", " + badge.text;
    return text + L", " + SubText(app);
}

StoreAppsModel::Removal StoreAppsModel::SplitRemovable(std::vector<Core::StoreApp> targets) {
    Removal removal;
    for (auto& app : targets) {
        if (app.NonRemovable) removal.notRemovableLeftOut = true;
        else removal.removable.push_back(std::move(app));
    }
    return removal;
}

std::wstring StoreAppsModel::ConfirmText(const std::vector<Core::StoreApp>& apps) {
    std::vector<std::wstring> names;
    names.reserve(apps.size());
    for (const auto& app : apps) names.push_back(Core::Text::Shown(app.DisplayName));
    std::wstring text = DialogText::BulletLines(names);
    if (std::any_of(apps.begin(), apps.end(), [](const Core::StoreApp& app) { return app.IsSystem; }))
        text += L"\n\n" + L::T(L"System apps may be needed by Windows features.");
    return text;
}

void RemovalErrors::Add(const std::wstring& name, const std::wstring& error) {
    all_.push_back(Core::Text::Shown(name) + L": " + error);
}

std::wstring RemovalErrors::DialogText() const {
    std::wstring text;
    for (size_t i = 0; i < std::min(all_.size(), Shown); ++i) {
        if (!text.empty()) text += L"\n\n";
        text += all_[i];
    }
    return text;
}

}  // namespace Vantorel::Ui
