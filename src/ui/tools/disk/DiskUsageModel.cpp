#include "ui/tools/disk/DiskUsageModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/files/NameMatch.h"
#include "core/support/Invariant.h"
#include "core/support/Text.h"
#include "ui/tools/disk/DiskNames.h"

namespace Vantorel::Ui::DiskUsageModel {
namespace {

using Core::DiskNode;

bool IsDriveLetter(wchar_t c) { return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z'); }

wchar_t Upper(wchar_t c) { return c >= L'a' && c <= L'z' ? static_cast<wchar_t>(c - L'a' + L'A') : c; }

}  // namespace

std::optional<std::wstring> Target(std::wstring_view text, const std::function<bool(std::wstring_view)>& folderExists) {
    std::wstring_view t = Core::Text::Trim(text);
    if (t.starts_with(L'"') || t.ends_with(L'"')) {
        while (t.starts_with(L'"')) t.remove_prefix(1);
        while (t.ends_with(L'"')) t.remove_suffix(1);
        t = Core::Text::Trim(t);
    }
    if (t.empty()) return std::nullopt;
    std::wstring path(t);
    if (path.size() == 2 && path[1] == L':') path += L'\\';
    if (path.size() == 3 && path[1] == L':' && (path[2] == L'\\' || path[2] == L'/') && IsDriveLetter(path[0])) {
        std::wstring root{Upper(path[0]), L':', L'\\'};
        if (folderExists(root)) return root;
    }
    return Core::PathUtil::Normalize(path);
}

std::vector<const DiskNode*> ListItems(const DiskNode* folder) {
    std::vector<const DiskNode*> items;
    if (!folder) return items;
    for (const DiskNode* child : folder->Children()) {
        if (items.size() == MaxListItems) break;
        if (child->Size() > 0 || child->IsDirectory()) items.push_back(child);
    }
    return items;
}

const DiskNode* ListItemFor(const DiskNode* node, const DiskNode* current) {
    if (!current) return nullptr;
    for (const DiskNode* n = node; n; n = n->Parent()) {
        if (n->Parent() == current) return n;
    }
    return nullptr;
}

std::wstring Percent(const DiskNode& node, const DiskNode* base) {
    if (!base || base->Size() <= 0 || &node == base) return {};
    if (!node.IsUnder(*base)) base = node.Parent();
    if (!base || base->Size() <= 0) return {};
    const double percent = static_cast<double>(node.Size()) * 100.0 / static_cast<double>(base->Size());
    return L"  \u2022  " + Core::Invariant::Fixed(percent, 1) + L"%";
}

double ShareOfParent(const DiskNode& node) {
    const DiskNode* parent = node.Parent();
    if (!parent || parent->Size() <= 0) return 0;
    return static_cast<double>(node.Size()) * 100.0 / static_cast<double>(parent->Size());
}

std::wstring SpokenLine(const DiskNode& node, const std::optional<Core::Invariant::DateTime>& modified) {
    std::wstring line = Core::Text::Shown(DiskNames::DisplayName(&node)) + L", " + Core::PathUtil::FormatSize(node.Size());
    if (const DiskNode* parent = node.Parent())
        line += L", " + Format(L::T(L"{0}% of {1}"), Core::Invariant::Fixed(ShareOfParent(node), 0),
                               Core::Text::Shown(DiskNames::DisplayName(parent)));
    if (node.IsDirectory()) line += L", " + Format(L::T(L"{0} files"), Core::Invariant::Grouped(node.FileCount()));
    else if (modified) line += L", " + Core::Invariant::Format(*modified, L"yyyy-MM-dd");
    return line;
}

std::pair<std::wstring, std::wstring> Detail(const DiskNode* node, const DiskNode* base,
                                             const std::optional<Core::Invariant::DateTime>& modified) {
    if (!node)
        return {L::T(L"Nothing selected"),
                L::T(L"Click a block or a row. Double-click a folder to open it, Backspace to go up.")};
    std::vector<std::wstring> lines;
    if (!node->IsAggregate()) lines.push_back(Core::Text::Shown(node->FullPath()));
    lines.push_back(Core::PathUtil::FormatAmount(node->Size()) + L" (" + Core::Invariant::Grouped(node->Size()) + L" bytes)" +
                    Percent(*node, base));
    if (node->IsDirectory())
        lines.push_back(Format(L::T(L"{0} files, {1} folders"), Core::Invariant::Grouped(node->FileCount()),
                               Core::Invariant::Grouped(node->FolderCount())));
    if (modified)
        lines.push_back(L::T(L"Modified: ") + Core::Invariant::Format(*modified, L"yyyy-MM-dd HH:mm"));
    if (node->IsLink()) lines.push_back(L::T(L"Junction / symbolic link: its target is not counted."));
    if (node->HasErrors()) lines.push_back(L::T(L"Some content could not be read; the size is a lower bound."));
    std::wstring text;
    for (const auto& line : lines) {
        if (!text.empty()) text += L"\r\n";
        text += line;
    }
    return {Core::Text::Shown(DiskNames::DisplayName(node)), std::move(text)};
}

std::wstring HoverLine(const DiskNode* node, const DiskNode* base) {
    if (!node) return {};
    return Core::Text::Shown(node->FullPath()) + L"   " + Core::PathUtil::FormatAmount(node->Size()) + Percent(*node, base);
}

std::wstring FolderTitle(const DiskNode* folder) {
    if (!folder) return L::T(L"No scan yet");
    return Core::Text::Shown(folder->FullPath()) + L"   " + Core::PathUtil::FormatAmount(folder->Size());
}

std::pair<int, int> DepthLimits(int level) {
    static constexpr int kLevels[] = {2, 3, 5};
    const int l = kLevels[level < 0 ? 0 : level > 2 ? 2 : level];
    return {std::max(1, l), std::max(1, l + 1)};
}

const DiskNode* Find(const DiskNode* root, std::wstring_view path) {
    if (!root) return nullptr;
    const auto p = Core::PathUtil::Normalize(path);
    const auto r = Core::PathUtil::Normalize(root->FullPath());
    if (!p || !r) return nullptr;
    if (Core::Text::IEquals(*p, *r)) return root;
    if (!Core::PathUtil::IsUnder(*p, *r)) return nullptr;
    std::wstring_view rest = std::wstring_view(*p).substr(r->size());
    const DiskNode* node = root;
    std::vector<std::wstring_view> names;
    std::vector<const DiskNode*> children;
    while (!rest.empty()) {
        while (rest.starts_with(L'\\')) rest.remove_prefix(1);
        if (rest.empty()) break;
        const auto end = rest.find(L'\\');
        const std::wstring_view part = rest.substr(0, end);
        rest = end == std::wstring_view::npos ? std::wstring_view{} : rest.substr(end);
        names.clear();
        children.clear();
        for (const DiskNode* child : node->Children()) {
            if (child->IsAggregate()) continue;
            names.push_back(child->Name());
            children.push_back(child);
        }
        // The tree keeps what the folder listed: the name chosen exactly, else the one name that
        // differs from it only in case (two such names: the folder tells case apart).
        const auto picked = Core::PickName(part, names, Core::FolderCase::Unknown);
        if (!picked) return nullptr;
        node = children[*picked];
    }
    return node;
}

std::wstring Progress(int64_t files, int64_t folders, int64_t bytes, std::wstring_view currentPath) {
    return Format(L::T(L"Scanning... {0} files, {1} folders, {2}"), Core::Invariant::Grouped(files),
                  Core::Invariant::Grouped(folders), Core::PathUtil::FormatAmount(bytes)) +
           L"   " + Core::Text::Shown(currentPath);
}

bool IsDriveRoot(const DiskNode& root) { return !root.Parent() && root.Name().size() <= 3; }

std::wstring Summary(std::wstring_view prefix, const DiskNode* root, std::optional<DriveSpace> drive) {
    if (!root) return {};
    std::wstring text = std::wstring(prefix) + L"  " + Core::Text::Shown(root->FullPath()) + L": " +
                        Core::PathUtil::FormatAmount(root->Size()) + L" \u2014 " +
                        Format(L::T(L"{0} files, {1} folders"), Core::Invariant::Grouped(root->FileCount()),
                               Core::Invariant::Grouped(root->FolderCount()));
    if (drive && IsDriveRoot(*root))
        text += L"  \u2022  " + Format(L::T(L"Drive: {0} used, {1} free"), Core::PathUtil::FormatAmount(drive->used),
                                       Core::PathUtil::FormatAmount(drive->free));
    if (root->HasErrors()) text += L"  \u2022  " + L::T(L"Some folders could not be read; sizes are a lower bound.");
    return text;
}

}  // namespace Vantorel::Ui::DiskUsageModel
