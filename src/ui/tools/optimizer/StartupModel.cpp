#include "ui/tools/optimizer/StartupModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {

std::vector<size_t> StartupModel::Shown(const std::vector<StartupFacts>& entries, std::wstring_view search) {
    const std::wstring_view word = Core::Text::Trim(search);
    std::vector<size_t> shown;
    for (size_t i = 0; i < entries.size(); ++i)
        if (word.empty() || Core::Text::IContains(entries[i].name, word) || Core::Text::IContains(entries[i].command, word))
            shown.push_back(i);
    return shown;
}

std::wstring StartupModel::Summary(const std::vector<StartupFacts>& entries, size_t shown) {
    size_t enabled = 0, broken = 0;
    for (const StartupFacts& entry : entries) {
        enabled += entry.enabled ? 1 : 0;
        broken += entry.broken ? 1 : 0;
    }
    std::wstring text = Format(L::T(L"{0} startup items shown of {1} \u2022 {2} enabled"), shown, entries.size(), enabled);
    if (broken > 0) text += L"  \u2022  " + Format(L::T(L"{0} broken"), broken);
    return text;
}

std::wstring StartupModel::FailedLoad(std::wstring_view reason) {
    return Format(L::T(L"Could not load the startup items: {0}"), Core::Text::Shown(reason));
}

std::vector<RowBadge> StartupModel::Badges(const StartupFacts& entry) {
    std::vector<RowBadge> badges{{entry.source, Colors::Accent}};
    badges.push_back(entry.enabled ? RowBadge{L::T(L"ENABLED"), Colors::Success} : RowBadge{L::T(L"DISABLED"), Colors::Muted});
    if (entry.broken) badges.push_back({L::T(L"BROKEN"), Colors::Warn});
    return badges;
}

std::vector<StartupModel::Button> StartupModel::Buttons(const StartupFacts& entry) {
    if (entry.inRegistry) return {Button::ShowInExplorer, Button::OpenRegistry, Button::Remove};
    return {Button::ShowInExplorer, Button::Remove};
}

std::wstring StartupModel::ButtonText(Button button) {
    switch (button) {
        case Button::ShowInExplorer: return L::T(L"Show in Explorer");
        case Button::OpenRegistry: return L::T(L"Open registry key");
        default: return L::T(L"Remove");
    }
}

std::wstring StartupModel::Name(const StartupFacts& entry) { return Core::Text::Shown(entry.name); }
std::wstring StartupModel::Command(const StartupFacts& entry) { return Core::Text::Shown(entry.command); }

std::wstring StartupModel::CardText(const StartupFacts& entry) {
    std::wstring text = Name(entry);
    for (const RowBadge& badge : Badges(entry)) text += L", " + badge.text;
    return text + L". " + Command(entry);
}

std::wstring StartupModel::RemoveQuestion(const StartupFacts& entry) {
    return Format(L::T(L"Remove startup entry \"{0}\"? Registry entries are backed up before removal."), Name(entry));
}

}  // namespace Vantorel::Ui
