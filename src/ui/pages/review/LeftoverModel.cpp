#include "ui/pages/review/LeftoverModel.h"

#include <algorithm>
#include <utility>

#include "app/L.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"

namespace Vantorel::Ui {

using Core::LeftoverKind;

LeftoverModel::LeftoverModel(std::vector<LeftoverFacts> items) : items_(std::move(items)) {
    ticks_.Reset(items_.size());
    for (size_t i = 0; i < items_.size(); ++i) ticks_.Set(i, items_[i].selected);
    for (int tab = 0; tab < LeftoverTabCount; ++tab) {
        const auto t = static_cast<LeftoverTab>(tab);
        counts_[static_cast<size_t>(tab)] = static_cast<size_t>(std::count_if(
            items_.begin(), items_.end(), [t](const LeftoverFacts& item) { return TabShows(t, item.kind); }));
    }
    Refill();
}

void LeftoverModel::SetTab(LeftoverTab tab) {
    if (static_cast<int>(tab) < 0 || static_cast<int>(tab) >= LeftoverTabCount) return;
    tab_ = tab;
    Refill();
}

void LeftoverModel::Refill() {
    visible_.clear();
    for (size_t i = 0; i < items_.size(); ++i)
        if (TabShows(tab_, items_[i].kind)) visible_.push_back(i);
}

size_t LeftoverModel::ItemAt(int row) const noexcept {
    if (row < 0 || static_cast<size_t>(row) >= visible_.size()) return static_cast<size_t>(-1);
    return visible_[static_cast<size_t>(row)];
}

const LeftoverFacts* LeftoverModel::FactsAt(int row) const noexcept {
    const size_t item = ItemAt(row);
    return item < items_.size() ? &items_[item] : nullptr;
}

std::wstring LeftoverModel::TabLabel(LeftoverTab tab) const {
    return L::T(TabName(tab)) + L" (" + Core::Invariant::Integer(static_cast<int64_t>(Count(tab))) + L")";
}

bool LeftoverModel::ToggleRow(int row) {
    const size_t item = ItemAt(row);
    if (item >= items_.size()) return false;
    ticks_.Toggle(item);
    return true;
}

void LeftoverModel::SelectGroup(LeftoverGroup group) {
    for (size_t item : visible_)
        ticks_.Set(item, group == LeftoverGroup::All || (group == LeftoverGroup::OnlyCertain && items_[item].certain));
}

const wchar_t* LeftoverModel::TabName(LeftoverTab tab) noexcept {
    switch (tab) {
        case LeftoverTab::All: return L"All";
        case LeftoverTab::Registry: return L"Registry";
        case LeftoverTab::FilesAndFolders: return L"Files & folders";
        case LeftoverTab::ServicesAndTasks: return L"Services & tasks";
    }
    return L"";
}

bool LeftoverModel::TabShows(LeftoverTab tab, LeftoverKind kind) noexcept {
    switch (tab) {
        case LeftoverTab::All: return true;
        case LeftoverTab::Registry: return kind == LeftoverKind::RegistryKey || kind == LeftoverKind::RegistryValue;
        case LeftoverTab::FilesAndFolders: return kind == LeftoverKind::Folder || kind == LeftoverKind::File;
        case LeftoverTab::ServicesAndTasks: return kind == LeftoverKind::Service || kind == LeftoverKind::Task;
    }
    return false;
}

KindLook LeftoverModel::LookOf(LeftoverKind kind, std::wstring_view reason) noexcept {
    switch (kind) {
        case LeftoverKind::RegistryKey:
        case LeftoverKind::RegistryValue: return {LeftoverIcons::Database, Colors::Violet};
        case LeftoverKind::Folder: return {LeftoverIcons::Folder, Colors::Warn};
        case LeftoverKind::Service: return {LeftoverIcons::Cog, Colors::Danger};
        case LeftoverKind::Task: return {LeftoverIcons::Clock, Colors::Danger};
        case LeftoverKind::File: break;
    }
    const bool shortcut = reason.starts_with(L"Shortcut");
    return {shortcut ? LeftoverIcons::Link : LeftoverIcons::File, Colors::Accent};
}

RowEmphasis LeftoverModel::EmphasisOf(bool certain) noexcept {
    return certain ? RowEmphasis{600, 1.0f} : RowEmphasis{400, 0.8f};
}

std::wstring LeftoverModel::ReasonLine(std::wstring_view reason, std::wstring_view program) {
    std::wstring line = reason.empty() ? std::wstring() : L::T(reason);
    if (!program.empty()) {
        if (!line.empty()) line += L"  \u2022  ";
        line += Core::Text::Shown(program);
    }
    return line;
}

LocationOpener LeftoverModel::OpenerOf(LeftoverKind kind, bool hasPath) noexcept {
    switch (kind) {
        case LeftoverKind::RegistryKey:
        case LeftoverKind::RegistryValue:
        case LeftoverKind::Service: return LocationOpener::RegistryEditor;
        case LeftoverKind::Folder:
        case LeftoverKind::File:
        case LeftoverKind::Task: return hasPath ? LocationOpener::Explorer : LocationOpener::Nothing;
    }
    return LocationOpener::Nothing;
}

}  // namespace Vantorel::Ui
