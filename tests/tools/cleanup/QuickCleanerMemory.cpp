#include "QuickCleanerMemory.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace Vantorel::Testing {
namespace {

std::wstring ParentOf(const std::wstring& path) {
    const size_t slash = path.find_last_of(L'\\');
    return slash == 2 ? path.substr(0, 3) : path.substr(0, slash);
}

std::wstring NameOf(const std::wstring& path) { return path.substr(path.find_last_of(L'\\') + 1); }

}  // namespace

QuickCleanerMemory::Node& QuickCleanerMemory::Put(const std::wstring& path, uint32_t attributes) {
    if (!nodes_.contains(path) && path.size() > 3) {
        const std::wstring parent = ParentOf(path);
        if (!nodes_.contains(parent)) Dir(parent);
        nodes_[parent].Children.push_back(NameOf(path));
    }
    Node& node = nodes_[path];
    node.Attributes = attributes;
    return node;
}

QuickCleanerMemory::Node& QuickCleanerMemory::File(const std::wstring& path, int64_t size, uint32_t attributes) {
    Node& node = Put(path, attributes);
    node.Size = size;
    return node;
}

QuickCleanerMemory::Node& QuickCleanerMemory::Dir(const std::wstring& path, uint32_t attributes) {
    return Put(path, attributes | Folder);
}

std::optional<uint32_t> QuickCleanerMemory::Attributes(const std::wstring& path) {
    Touched.push_back(path);
    const auto found = nodes_.find(path);
    if (found == nodes_.end()) return std::nullopt;
    return found->second.Attributes;
}

std::optional<int64_t> QuickCleanerMemory::FileLength(const std::wstring& path) {
    Touched.push_back(path);
    const auto found = nodes_.find(path);
    if (found == nodes_.end()) return std::nullopt;
    return found->second.Size;
}

bool QuickCleanerMemory::List(const std::wstring& folder, std::vector<Core::CleanupEntry>& entries) {
    Touched.push_back(folder);
    entries.clear();
    const auto found = nodes_.find(folder);
    if (found == nodes_.end() || found->second.Unlistable) return false;
    EXPECT_FALSE(found->second.Attributes & Link) << "a link was entered: " << testing::PrintToString(folder);
    for (const auto& name : found->second.Children) {
        const Node& child = nodes_.at(folder + (folder.size() == 3 ? L"" : L"\\") + name);
        entries.push_back({name, child.Attributes, child.Size, child.Created, child.Modified});
    }
    return true;
}

bool QuickCleanerMemory::RemoveFile(const std::wstring& path, uint32_t attributes, bool clearAll) {
    Touched.push_back(path);
    const auto found = nodes_.find(path);
    if (found == nodes_.end() || found->second.Locked) return false;
    EXPECT_FALSE(found->second.Attributes & Folder) << "a folder removed as a file";
    // A read-only file goes only when the caller clears the flag, which it does by what it passes.
    if ((found->second.Attributes & ReadOnly) && !clearAll && !(attributes & ReadOnly)) return false;
    Erase(path);
    return true;
}

bool QuickCleanerMemory::RemoveFolder(const std::wstring& path) {
    Touched.push_back(path);
    const auto found = nodes_.find(path);
    if (found == nodes_.end() || found->second.Locked) return false;
    EXPECT_TRUE(found->second.Attributes & Folder) << "a file removed as a folder";
    // A link goes as the link, whatever its target holds; a folder only when empty.
    if (!(found->second.Attributes & Link) && !found->second.Children.empty()) return false;
    Erase(path);
    return true;
}

void QuickCleanerMemory::Erase(const std::wstring& path) {
    const auto found = nodes_.find(path);
    if (found == nodes_.end()) return;
    if (!(found->second.Attributes & Link)) {
        for (const auto& name : std::vector<std::wstring>(found->second.Children)) Erase(path + L"\\" + name);
    }
    nodes_.erase(path);
    Removed.push_back(path);
    auto& siblings = nodes_[ParentOf(path)].Children;
    siblings.erase(std::remove(siblings.begin(), siblings.end(), NameOf(path)), siblings.end());
}

Core::QuickCleanerSystem::RecycleBinContent QuickCleanerMemory::QueryRecycleBin() {
    RecycleBinContent total;
    for (const auto& [drive, bin] : Bins) {
        total.Bytes += bin.Bytes;
        total.Items += bin.Items;
    }
    return total;
}

int32_t QuickCleanerMemory::EmptyRecycleBins() {
    const bool empty = QueryRecycleBin().Items == 0;
    if (EmptyResult == 0) {
        for (auto& [drive, bin] : Bins) bin = {};
        if (empty) return static_cast<int32_t>(0x8000FFFF);  // as the shell answers for empty bins
    }
    return EmptyResult;
}

std::optional<std::wstring> QuickCleanerMemory::RunSpaceAction(Core::SpaceAction action, const std::wstring& path) {
    ActionsRun.emplace_back(action, path);
    const auto found = Actions.find(action);
    return found == Actions.end() ? std::nullopt : found->second(path);
}

}  // namespace Vantorel::Testing
