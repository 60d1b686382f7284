#include "ui/tools/optimizer/TweaksModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"
#include "ui/kit/DialogText.h"

namespace Vantorel::Ui {

namespace {

std::wstring TitleLines(const TweaksModel::Tweaks& tweaks, const std::vector<size_t>& which) {
    std::vector<std::wstring> titles;
    for (const size_t i : which) titles.push_back(L::T(tweaks[i].title));
    return DialogText::BulletLines(titles);
}

std::wstring RestorePointLine(const std::optional<std::wstring>& failure) {
    if (!failure) return {};
    return L"\n\n" + Format(L::T(L"The System Restore point could not be created: {0}"), Core::Text::Shown(*failure));
}

// Errors, notes and a missing restore point, each block after an empty line; outside texts
// (messages that may quote paths) on one line each.
std::wstring Details(const TweakOutcome& outcome) {
    std::wstring text;
    const auto block = [&](const std::vector<std::wstring>& lines) {
        if (lines.empty()) return;
        text += L"\n";
        for (const std::wstring& line : lines) text += L"\n" + Core::Text::Shown(line);
    };
    block(outcome.errors);
    block(outcome.notes);
    return text + RestorePointLine(outcome.restorePointFailure);
}

}  // namespace

std::vector<std::wstring> TweaksModel::FilterEntries() {
    return {L::T(L"All tweaks"),      L::T(L"Default (Safe)"),  L::T(L"Optional (Moderate)"),
            L::T(L"Advanced"),        L::T(L"Not yet applied"), L::T(L"Already applied")};
}

std::vector<size_t> TweaksModel::Visible(const Tweaks& tweaks, int filter) {
    std::vector<size_t> shown;
    for (size_t i = 0; i < tweaks.size(); ++i) {
        const TweakFacts& t = tweaks[i];
        bool show = true;
        switch (static_cast<Filter>(filter)) {
            case Filter::Default: show = t.risk == 0; break;
            case Filter::Optional: show = t.risk == 1; break;
            case Filter::Advanced: show = t.risk == 2; break;
            case Filter::NotApplied: show = !t.applied; break;
            case Filter::Applied: show = t.applied; break;
            default: break;
        }
        if (show) shown.push_back(i);
    }
    return shown;
}

void TweaksModel::SelectDefaults(Tweaks& tweaks) {
    for (TweakFacts& t : tweaks) t.selected = t.risk == 0 && !t.applied;
}

void TweaksModel::SelectAll(Tweaks& tweaks, const std::vector<size_t>& visible) {
    for (const size_t i : visible) tweaks[i].selected = true;
}

void TweaksModel::SelectNone(Tweaks& tweaks) {
    for (TweakFacts& t : tweaks) t.selected = false;
}

std::vector<size_t> TweaksModel::Selected(const Tweaks& tweaks) {
    std::vector<size_t> selected;
    for (size_t i = 0; i < tweaks.size(); ++i)
        if (tweaks[i].selected) selected.push_back(i);
    return selected;
}

std::wstring TweaksModel::Summary(const Tweaks& tweaks) {
    size_t applied = 0;
    for (const TweakFacts& t : tweaks) applied += t.applied ? 1 : 0;
    return Format(L::T(L"{0} of {1} actions selected \u2022 {2} already optimized"), Selected(tweaks).size(),
                  tweaks.size(), applied);
}

std::wstring TweaksModel::ApplyLabel(const Tweaks& tweaks) {
    const size_t selected = Selected(tweaks).size();
    return selected > 0 ? Format(L::T(L"Apply ({0})"), selected) : L::T(L"Apply selected");
}

bool TweaksModel::CanApply(const Tweaks& tweaks, bool busy) { return !busy && !Selected(tweaks).empty(); }

bool TweaksModel::CanRestoreDefaults(const Tweaks& tweaks, bool busy) {
    if (busy) return false;
    for (const TweakFacts& t : tweaks)
        if (t.selected || t.applied) return true;
    return false;
}

std::vector<size_t> TweaksModel::RevertTargets(const Tweaks& tweaks) {
    std::vector<size_t> ticked, applied;
    for (size_t i = 0; i < tweaks.size(); ++i) {
        if (!tweaks[i].applied) continue;
        applied.push_back(i);
        if (tweaks[i].selected) ticked.push_back(i);
    }
    return ticked.empty() ? applied : ticked;
}

std::vector<RowBadge> TweaksModel::Badges(const TweakFacts& tweak) {
    std::vector<RowBadge> badges{{L::T(tweak.category), Colors::Accent}};
    if (tweak.risk == 0)
        badges.push_back({L::T(L"DEFAULT"), Colors::Success});
    else if (tweak.risk == 1)
        badges.push_back({L::T(L"OPTIONAL"), Colors::Warn});
    else
        badges.push_back({L::T(L"ADVANCED"), Colors::Danger});
    badges.push_back(tweak.applied ? RowBadge{L::T(L"OPTIMIZED"), Colors::Success}
                                   : RowBadge{L::T(L"WINDOWS DEFAULT"), Colors::Muted});
    return badges;
}

std::wstring TweaksModel::CardText(const TweakFacts& tweak) {
    std::wstring text = L::T(tweak.title);
    for (const RowBadge& badge : Badges(tweak)) text += L", " + badge.text;
    text += L". " + L::T(tweak.description);
    if (!tweak.note.empty()) text += L" " + L::T(tweak.note);
    return text;
}

std::wstring TweaksModel::ConfirmApply(const Tweaks& tweaks, const std::vector<size_t>& chosen) {
    return L::T(L"Only the following selected changes will be applied (a registry backup is created first):") +
           L"\n\n" + TitleLines(tweaks, chosen);
}

std::wstring TweaksModel::ConfirmRestore(const Tweaks& tweaks, const std::vector<size_t>& targets) {
    return L::T(L"Restore the following tweaks back to Windows defaults?") + L"\n\n" + TitleLines(tweaks, targets);
}

std::wstring TweaksModel::RevertQuestion(const TweakFacts& tweak) {
    return Format(L::T(L"Revert \"{0}\" back to the Windows default setting?"), L::T(tweak.title));
}

std::wstring TweaksModel::ApplyResult(const TweakOutcome& outcome) {
    std::wstring text =
        Format(L::T(L"Applied {0} tweaks. Backup saved at: {1}"), outcome.count, Core::Text::Shown(outcome.backupFolder));
    text += Details(outcome);
    if (outcome.needsReboot) text += L"\n\n" + L::T(L"Some changes require restarting Windows to take full effect.");
    return text;
}

std::wstring TweaksModel::RevertResult(const TweakOutcome& outcome) {
    return Format(L::T(L"Restored {0} settings back to Windows defaults."), outcome.count) + Details(outcome);
}

std::wstring TweaksModel::RunFailed(std::wstring_view reason, const std::optional<std::wstring>& restorePointFailure) {
    return Format(L::T(L"Nothing was changed: {0}"), Core::Text::Shown(reason)) + RestorePointLine(restorePointFailure);
}

}  // namespace Vantorel::Ui
