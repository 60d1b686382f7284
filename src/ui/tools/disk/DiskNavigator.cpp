#include "ui/tools/disk/DiskNavigator.h"

#include <algorithm>
#include <numeric>
#include <optional>

#include "ui/tools/disk/DiskDeletion.h"
#include "ui/tools/disk/DiskUsageModel.h"

namespace Vantorel::Ui {
namespace {

using Core::DiskNode;

std::optional<std::wstring> PathOf(const DiskNode* node) {
    if (!node) return std::nullopt;
    return node->FullPath();
}

}  // namespace

DiskNavigator::~DiskNavigator() { Core::DiskTree::DiscardInBackground(std::move(tree_)); }

const DiskNode* DiskNavigator::Find(std::wstring_view path) const { return DiskUsageModel::Find(tree_.Root(), path); }

void DiskNavigator::Show(const DiskNode* folder, const DiskNode* toSelect) {
    current_ = folder;
    items_ = DiskUsageModel::ListItems(folder);
    visible_.resize(items_.size());
    std::iota(visible_.begin(), visible_.end(), size_t{0});
    selected_ = toSelect;
}

bool DiskNavigator::Activate(const DiskNode* node) {
    if (!node) return false;
    if (node == current_) return GoUp();
    if (node->IsDirectory() && !node->IsLink() && !node->Children().empty()) {
        Show(node, nullptr);
        return true;
    }
    if (node->Parent() && node->Parent() != current_) {
        Show(node->Parent(), node);
        return true;
    }
    return false;
}

bool DiskNavigator::GoUp() {
    if (!current_ || !current_->Parent()) return false;
    Show(current_->Parent(), current_);
    return true;
}

bool DiskNavigator::Home() {
    if (!tree_.Root()) return false;
    Show(tree_.Root(), nullptr);
    return true;
}

void DiskNavigator::SetTree(Core::DiskTree tree) {
    Core::DiskTree::DiscardInBackground(std::exchange(tree_, std::move(tree)));
    Show(tree_.Root(), nullptr);
}

bool DiskNavigator::Replace(std::wstring_view path, Core::DiskTree fresh) {
    const DiskNode* target = Find(path);
    if (!target) {
        Core::DiskTree::DiscardInBackground(std::move(fresh));
        return false;
    }
    // Everything below the folder is replaced: what is on screen is found again by path.
    const auto currentPath = PathOf(current_), selectedPath = PathOf(selected_);
    tree_.ReplaceWith(*Owned(target), std::move(fresh));
    const DiskNode* current = currentPath ? Find(*currentPath) : nullptr;
    const DiskNode* selected = selectedPath ? Find(*selectedPath) : nullptr;
    Show(current ? current : target, selected);
    return true;
}

void DiskNavigator::Remove(std::wstring_view path) {
    Detach(path);
    Show(current_, selected_);
}

void DiskNavigator::Detach(std::wstring_view path) {
    const DiskNode* node = Find(path);
    if (!node) return;
    if (node == tree_.Root()) {
        SetTree({});
        return;
    }
    if (selected_ && (selected_ == node || selected_->IsUnder(*node))) selected_ = nullptr;
    if (current_ && (current_ == node || current_->IsUnder(*node))) current_ = node->Parent();
    Owned(node)->Detach();
}

void DiskNavigator::Resize(std::wstring_view path, int64_t size) {
    const DiskNode* node = Find(path);
    if (!node || node->IsDirectory()) return;
    tree_.ReplaceWith(*Owned(node), Core::DiskTree::OfFile(node->Name(), size, node->Modified()));
    Show(current_, selected_);
}

std::vector<DiskDeletion::Chosen> DiskNavigator::Deletable(const std::vector<std::wstring>& paths) const {
    std::vector<DiskDeletion::Chosen> items;
    for (const std::wstring& path : paths) {
        const DiskNode* node = Find(path);
        if (!node || !node->Parent()) continue;
        const Core::FoundAs scannedAs =
            node->IsLink() ? Core::FoundAs::Link : node->IsDirectory() ? Core::FoundAs::Folder : Core::FoundAs::File;
        items.push_back({node->FullPath(), node->Size(), scannedAs});
    }
    return items;
}

std::vector<std::wstring> DiskNavigator::AfterDeletion(const std::vector<std::wstring>& paths,
                                                       const std::vector<Core::DeletionOutcome>& outcomes) {
    std::vector<std::wstring> rescans;
    for (size_t i = 0; i < paths.size() && i < outcomes.size(); ++i) {
        const Core::DeletionEnd end = outcomes[i].End;
        if (outcomes[i].Removed() || end == Core::DeletionEnd::NotFound) {
            Detach(paths[i]);
        } else if (end == Core::DeletionEnd::Failed) {
            const DiskNode* node = Find(paths[i]);
            if (node && node->IsDirectory() && !node->IsLink()) rescans.push_back(paths[i]);
        }
    }
    // The list drops every item of the detached branches.
    Show(current_, nullptr);
    return rescans;
}

std::pair<int, int> DiskNavigator::DepthLimits() const { return DiskUsageModel::DepthLimits(detailLevel_); }

DiskKeyAction DiskNavigator::ActionFor(DiskKey key, bool busy) const noexcept {
    if (key == DiskKey::FullScreen) return DiskKeyAction::ToggleFullScreen;
    if (key == DiskKey::Escape) return expanded_ ? DiskKeyAction::LeaveFullScreen : DiskKeyAction::None;
    if (busy) return DiskKeyAction::None;
    switch (key) {
        case DiskKey::Backspace: return DiskKeyAction::GoUp;
        case DiskKey::Enter: return DiskKeyAction::Open;
        case DiskKey::Delete: return DiskKeyAction::Recycle;
        case DiskKey::ShiftDelete: return DiskKeyAction::DeletePermanently;
        default: return DiskKeyAction::None;
    }
}

DiskNavigator::ListSelection DiskNavigator::ListSelectionAfterSelect(bool fromList,
                                                                     const std::vector<int>& selectedRows) const {
    const DiskNode* item = DiskUsageModel::ListItemFor(selected_, current_);
    const auto at = std::find(items_.begin(), items_.end(), item);
    const int row = item && at != items_.end() ? static_cast<int>(at - items_.begin()) : -1;
    if (row >= 0) {
        const bool alreadySelected = std::find(selectedRows.begin(), selectedRows.end(), row) != selectedRows.end();
        return {.change = !fromList || !alreadySelected, .row = row};
    }
    return {.change = !fromList || !selected_, .row = -1};
}

std::vector<const DiskNode*> DiskNavigator::ItemsAt(const std::vector<int>& rows) const {
    std::vector<const DiskNode*> items;
    for (const int row : rows)
        if (row >= 0 && static_cast<size_t>(row) < items_.size()) items.push_back(items_[static_cast<size_t>(row)]);
    return items;
}

DiskNavigator::CommandTarget DiskNavigator::TargetOf(const std::vector<int>& listRows) const {
    CommandTarget target;
    if (selected_ && !selected_->IsAggregate()) target.path = selected_->FullPath();
    for (const DiskNode* item : DiskDeletion::WithoutNested(DiskDeletion::Targets(ItemsAt(listRows), selected_)))
        target.targets.push_back(item->FullPath());
    return target;
}

DiskNavigator::Enabled DiskNavigator::EnabledFor(const std::vector<int>& listRows) const {
    return {
        .pathCommands = selected_ && !selected_->IsAggregate(),
        .deletion = !DiskDeletion::Targets(ItemsAt(listRows), selected_).empty(),
        .up = current_ && current_->Parent(),
        .rescan = current_ != nullptr,
        .home = tree_.Root() != nullptr,
    };
}

}  // namespace Vantorel::Ui
