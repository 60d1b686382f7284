// The Disk usage page's storage-area and installed-program rules: what an item is offered
// before a deletion. Both ask the safety guard, which reads the disk (a share that stopped
// answering waits for as long as it does), so every rule is looked up on a worker: the
// selection's once it changed, the newest selection's winning; a deletion's while the bar says
// so and its buttons wait.
#include "ui/tools/disk/DiskUsagePage.h"

#include "app/AppState.h"
#include "app/Format.h"
#include "app/L.h"
#include "core/safety/Safety.h"
#include "core/support/Cancel.h"
#include "core/support/Text.h"
#include "tools/spaces/SystemSpaces.h"
#include "ui/layout/Visuals.h"
#include "ui/runtime/Worker.h"
#include "ui/tools/disk/DiskDeletion.h"

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;

// The storage-area rule or the installed-program rule of the item, or nothing. Workers only.
std::optional<Core::SpaceRule> LookUpRule(const std::wstring& path, bool directory, const AppState::Snapshot& programs) {
    auto rule = Core::SystemSpaces::Match(path, directory);
    if (rule || !directory || !programs) return rule;
    std::vector<DiskDeletion::ProgramFolder> folders;
    folders.reserve(programs->size());
    for (const auto& entry : *programs)
        folders.push_back({entry->InstallLocation, entry->SystemComponent || entry->IsUpdate});
    const auto owner = DiskDeletion::OwningProgram(path, folders, [](std::wstring_view p) {
        return Core::Safety::CheckPath(p, false, false);
    });
    if (!owner) return std::nullopt;
    const auto& entry = (*programs)[*owner];
    return Core::SpaceRule{
        .Title = L"Installed program",
        .Description = Format(L::T(L"This folder belongs to \"{0}\". Deleting it leaves the program registered, with broken "
                                   L"shortcuts, services and registry entries. Uninstall it instead: its uninstaller runs, "
                                   L"then leftovers are cleaned."),
                              Core::Text::Shown(entry->DisplayName)),
        .Path = path,
        .Actions = {{L"Uninstall program", Core::SpaceAction::Uninstall, {}},
                    {L"Delete anyway", Core::SpaceAction::NormalDelete, {}}},
        .Program = entry,
    };
}

}  // namespace

std::optional<DiskUsagePage::RuleQuery> DiskUsagePage::QueryOf(const DiskNode* node) {
    if (!node || node->IsAggregate() || !node->Parent()) return std::nullopt;
    return RuleQuery(node->FullPath(), node->IsDirectory());
}

void DiskUsagePage::LookUpSelectionRule(const DiskNode* node) {
    rule_.reset();
    ruleWanted_ = QueryOf(node);
    ++ruleGeneration_;
    if (ruleWanted_) Fire(LookUpSelectionRuleAsync());
}

Task<> DiskUsagePage::LookUpSelectionRuleAsync() {
    // One lookup at a time; the one running takes the newest selection when it ends.
    const auto page = Hold();
    const std::optional<OperationFlow> looking = lookingUpRule_.Begin();
    if (!looking) co_return;
    while (ruleWanted_) {
        const uint64_t generation = ruleGeneration_;
        std::optional<Core::SpaceRule> rule = co_await SelectionRuleAsync();
        if (!page) co_return;
        if (generation != ruleGeneration_) continue;  // the selection changed meanwhile
        ruleWanted_.reset();
        rule_ = std::move(rule);
        if (rule_)
            detailText_->SetText(detailText_->Text() + L"\r\n" + L::T(rule_->Title) + L": " +
                                 L::T(L"use \"Remove safely\" to free this space the supported way."));
        UpdateButtons();
    }
}

Task<std::optional<Core::SpaceRule>> DiskUsagePage::SelectionRuleAsync() {
    if (!ruleWanted_) co_return rule_;
    const auto page = Hold();
    const RuleQuery query = *ruleWanted_;
    const AppState::Snapshot programs = AppState::Programs();
    co_return co_await Worker([&] { return LookUpRule(query.path, query.directory, programs); });
}

Task<std::optional<std::vector<std::optional<Core::SpaceRule>>>> DiskUsagePage::RulesAsync(
    std::vector<std::wstring> paths) {
    const auto page = Hold();
    std::vector<std::optional<RuleQuery>> queries;
    for (const std::wstring& path : paths) queries.push_back(QueryOf(nav_.Find(path)));
    const AppState::Snapshot programs = AppState::Programs();
    const std::wstring shown = bar_.Op().State().text;
    std::vector<std::optional<Core::SpaceRule>> rules;
    const OperationEnd end = co_await bar_.Run(L::T(L"Checking..."), AttachedWatch(), StopToken(),
                                               [&](std::stop_token stop, OperationProgress&) {
                                                   for (const auto& query : queries) {
                                                       Core::ThrowIfStopped(stop);
                                                       rules.push_back(query ? LookUpRule(query->path, query->directory, programs)
                                                                             : std::nullopt);
                                                   }
                                               });
    if (!page || end != OperationEnd::Finished) co_return std::nullopt;
    bar_.SetText(shown);
    co_return rules;
}

}  // namespace Vantorel::Ui
