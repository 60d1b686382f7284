#include "ui/pages/bundleware/BundlewareModel.h"

#include <algorithm>

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui {
namespace {

std::wstring CategoryText(Core::BundleCategory category) {
    switch (category) {
        case Core::BundleCategory::Antivirus: return L::T(L"Antivirus");
        case Core::BundleCategory::Optimizer: return L::T(L"Optimizer");
        case Core::BundleCategory::Adware: return L::T(L"Adware / toolbar");
        case Core::BundleCategory::Browser: return L::T(L"Browser");
    }
    return {};
}

}  // namespace

std::vector<Core::BundleHit> BundlewareModel::Selected() const {
    std::vector<Core::BundleHit> selected;
    for (const auto& hit : hits_)
        if (hit.Selected) selected.push_back(hit);
    return selected;
}

std::wstring BundlewareModel::Summary() const {
    const auto selected = std::count_if(hits_.begin(), hits_.end(), [](const Core::BundleHit& hit) { return hit.Selected; });
    return Format(L::T(L"{0} found \u2022 {1} selected"), hits_.size(), static_cast<size_t>(selected));
}

BundleCard BundlewareModel::Card(const Core::BundleHit& hit) {
    const Core::BundleSignature& signature = *hit.Signature;
    BundleCard card;
    card.name = Core::Text::Shown(signature.Name);
    card.colour = signature.LegitButBundled ? Colors::Warn : Colors::Danger;
    card.badges.push_back({CategoryText(signature.Category), card.colour});
    if (!hit.Entries.empty()) card.badges.push_back({L::T(L"INSTALLED"), card.colour});
    else card.badges.push_back({L::T(L"LEFTOVERS ONLY"), Colors::Muted});
    if (signature.LegitButBundled) card.badges.push_back({L::T(L"LEGIT BUT OFTEN BUNDLED"), Colors::Warn});
    std::vector<std::wstring> evidence;
    evidence.reserve(hit.Evidence.size());
    for (const auto& line : hit.Evidence) evidence.push_back(Core::Text::Shown(line));
    DialogText::Capped capped = DialogText::FirstOf(evidence, EvidenceShown);
    card.evidence = std::move(capped.lines);
    card.more = DialogText::PlusMore(capped.more);
    if (Core::Bundleware::IsWebAddress(signature.RemovalToolUrl)) card.removalTool = signature.RemovalToolUrl;
    return card;
}

std::wstring BundlewareModel::SpokenText(const BundleCard& card) {
    std::wstring text = card.name;
    for (const RowBadge& badge : card.badges) text += L", " + badge.text;
    for (const auto& line : card.evidence) text += L", " + line;
    if (!card.more.empty()) text += L"," + card.more;
    return text;
}

std::wstring BundlewareModel::ConfirmText(const std::vector<Core::BundleHit>& selected) {
    std::vector<std::wstring> names;
    for (const auto& hit : selected) names.push_back(Core::Text::Shown(hit.Signature->Name));
    return L::T(L"These will be uninstalled and their drivers, services, scheduled tasks, folders and registry keys "
                L"removed:") +
           L"\n\n" + DialogText::BulletLines(names) + L"\n\n" +
           L::T(L"Running programs of these families are closed first, without saving.");
}

std::wstring BundlewareModel::WizardTitle(const std::vector<Core::BundleHit>& selected) {
    if (selected.size() == 1) return Core::Text::Shown(selected.front().Signature->Name);
    return Format(L::T(L"{0} bundled programs"), selected.size());
}

}  // namespace Vantorel::Ui
