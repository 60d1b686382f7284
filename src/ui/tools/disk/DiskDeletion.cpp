#include "ui/tools/disk/DiskDeletion.h"

#include <algorithm>

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"

namespace Vantorel::Ui::DiskDeletion {
namespace {

using Core::DiskNode;

bool Deletable(const DiskNode* node) { return node && !node->IsAggregate() && node->Parent(); }

}  // namespace

std::vector<const DiskNode*> Targets(const std::vector<const DiskNode*>& listSelection, const DiskNode* selected) {
    std::vector<const DiskNode*> targets;
    const bool selectedAmongThem =
        !selected || std::find(listSelection.begin(), listSelection.end(), selected) != listSelection.end();
    if (listSelection.size() >= 2 && selectedAmongThem) {
        for (const DiskNode* node : listSelection)
            if (Deletable(node)) targets.push_back(node);
    } else if (Deletable(selected)) {
        targets.push_back(selected);
    }
    return targets;
}

std::vector<const DiskNode*> WithoutNested(const std::vector<const DiskNode*>& items) {
    std::vector<const DiskNode*> kept;
    for (const DiskNode* item : items) {
        const bool nested = std::any_of(items.begin(), items.end(),
                                        [&](const DiskNode* other) { return other != item && item->IsUnder(*other); });
        const bool repeated = std::find(kept.begin(), kept.end(), item) != kept.end();
        if (!nested && !repeated) kept.push_back(item);
    }
    return kept;
}

std::optional<size_t> OwningProgram(std::wstring_view folder, const std::vector<ProgramFolder>& programs,
                                    const std::function<std::optional<std::wstring>(std::wstring_view)>& guarded) {
    const auto n = Core::PathUtil::Normalize(folder);
    if (!n) return std::nullopt;
    for (size_t i = 0; i < programs.size(); ++i) {
        if (programs[i].systemComponentOrUpdate) continue;
        const auto location = Core::PathUtil::Normalize(programs[i].installLocation);
        if (!location || location->size() <= 3) continue;
        const bool same = Core::Text::IEquals(*n, *location);
        const bool holdsProgram = Core::PathUtil::IsUnder(*location, *n);
        if (!same && !holdsProgram && !Core::PathUtil::IsUnder(*n, *location)) continue;
        if (holdsProgram && guarded(*n)) continue;
        return i;
    }
    return std::nullopt;
}

std::wstring ProtectedLine(const std::wstring& path, const std::wstring& reason) {
    return Core::Text::Shown(path) + L"  \u2014  " + Core::Text::OneLine(reason);
}

std::wstring ProtectedMessage(const std::vector<std::wstring>& protectedLines) {
    const size_t shown = std::min(protectedLines.size(), ListedLines);
    std::wstring text = L::T(L"These items are protected and cannot be deleted here:") + L"\n\n";
    for (size_t i = 0; i < shown; ++i) text += (i ? L"\n" : L"") + protectedLines[i];
    return text;
}

std::vector<Chosen> AsFoundNow(std::vector<Chosen> items, const std::vector<Core::FoundAs>& found) {
    for (size_t i = 0; i < items.size() && i < found.size(); ++i) {
        const Core::FoundAs now = found[i];
        const bool seen = now == Core::FoundAs::File || now == Core::FoundAs::Folder || now == Core::FoundAs::Link;
        if (seen && items[i].scannedAs != Core::FoundAs::Unknown && now != items[i].scannedAs) items[i].sizeKnown = false;
    }
    return items;
}

Confirmation Confirm(bool recycle, const std::vector<Chosen>& allowed, size_t protectedCount) {
    int64_t total = 0;
    size_t unknown = 0;
    for (const Chosen& item : allowed) {
        if (item.sizeKnown) total += item.size;
        else ++unknown;
    }
    const std::wstring notKnown = L::T(L"size not known");
    const std::wstring size = unknown == 0 ? Core::PathUtil::FormatAmount(total)
                              : unknown == allowed.size() ? notKnown
                                                          : Format(L::T(L"at least {0}"), Core::PathUtil::FormatAmount(total));
    std::wstring message =
        recycle ? Format(L::T(L"Move {0} items ({1}) to the Recycle Bin?"), allowed.size(), size)
                : Format(L::T(L"Delete {0} items ({1}) permanently? They will not go to the Recycle Bin."), allowed.size(),
                         size);
    message += L"\r\n\r\n";
    for (size_t i = 0; i < allowed.size() && i < ListedItems; ++i)
        message += Core::Text::Shown(allowed[i].path) + L"   " +
                   (allowed[i].sizeKnown ? Core::PathUtil::FormatAmount(allowed[i].size) : notKnown) + L"\r\n";
    if (allowed.size() > ListedItems) message += L"\u2026\r\n";
    if (protectedCount > 0) message += L"\r\n" + Format(L::T(L"{0} protected items are skipped."), protectedCount) + L"\r\n";
    message += L"\r\n";
    message += recycle ? L::T(L"The space is freed only when the Recycle Bin is emptied. Items the Recycle Bin does "
                              L"not take are deleted permanently only if you agree.")
                       : L::T(L"If access is denied, ownership and permissions are reset so the items can be removed.");
    return {recycle ? L::T(L"Move to Recycle Bin") : L::T(L"Delete permanently"), std::move(message),
            recycle ? L::T(L"Move to Recycle Bin") : L::T(L"Delete")};
}

}  // namespace Vantorel::Ui::DiskDeletion
