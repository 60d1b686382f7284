#include "ui/tools/optimizer/CleanupModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"
#include "ui/graphics/Palette.h"
#include "ui/kit/DialogText.h"
#include "ui/tools/disk/DiskNames.h"

namespace Vantorel::Ui {

using Core::CleanupItem;

std::vector<RowBadge> CleanupModel::Badges(const CleanupItem& item) {
    std::vector<RowBadge> badges;
    if (item.IsDefault)
        badges.push_back({L::T(L"DEFAULT"), Colors::Success});
    else
        badges.push_back({L::T(item.Slow ? L"SLOW / OPTIONAL" : L"OPTIONAL"), Colors::Warn});
    if (!item.SizeKnown)
        badges.push_back({L::T(L"DISM cleanup"), Colors::Muted});
    else if (item.SizeBytes.Get() <= 0)
        badges.push_back({Core::PathUtil::FormatAmount(0), Colors::Muted});
    else
        badges.push_back({Core::PathUtil::FormatSize(item.SizeBytes) + L" \u2022 " +
                              Format(L::T(L"{0} files"), item.FileCount.Get()),
                          Colors::Accent});
    for (std::wstring& line : KeptLines(item.Kept.Get())) badges.push_back({std::move(line), Colors::Warn});
    if (item.Status && !item.Status->empty())
        badges.push_back({StatusText(item), item.Failed ? Colors::Danger : Colors::Violet});
    return badges;
}

std::wstring CleanupModel::StatusText(const CleanupItem& item) {
    const std::wstring& status = item.Status.value_or(std::wstring());
    // An error may quote a path, or be a storage area's note the text table knows.
    if (item.Failed) return L::T(L"Failed: ") + Core::Text::Shown(DiskNames::ActionOutcome(status));
    if (status == L"OK") return L::T(L"OK");
    // Beside the size the target holds now, what the cleaning freed says so.
    return Format(L::T(L"Freed {0}"), status);
}

std::vector<std::wstring> CleanupModel::KeptLines(const Core::KeptFiles& kept) {
    std::vector<std::wstring> lines;
    if (kept.Recent > 0)
        lines.push_back(Format(L::T(L"{0} files ({1}) kept: newer than a day"), kept.Recent,
                               Core::PathUtil::FormatAmount(kept.RecentBytes)));
    if (kept.ForInstaller > 0)
        lines.push_back(Format(L::T(L"{0} files ({1}) kept: a running installation uses them"), kept.ForInstaller,
                               Core::PathUtil::FormatAmount(kept.ForInstallerBytes)));
    return lines;
}

std::wstring CleanupModel::CardText(const CleanupItem& item) {
    std::wstring text = L::T(item.Title);
    for (const RowBadge& badge : Badges(item)) text += L", " + badge.text;
    return text + L". " + L::T(item.Description);
}

void CleanupModel::Select(Items& items, Pick pick) {
    for (CleanupItem& item : items)
        item.Selected = pick == Pick::All || (pick == Pick::Defaults && item.IsDefault);
}

std::vector<size_t> CleanupModel::SelectedIndexes(const Items& items) {
    std::vector<size_t> selected;
    for (size_t i = 0; i < items.size(); ++i)
        if (items[i].Selected) selected.push_back(i);
    return selected;
}

int64_t CleanupModel::Reclaimable(const Items& items) {
    int64_t bytes = 0;
    for (const CleanupItem& item : items)
        if (item.Selected && item.SizeKnown) bytes += item.SizeBytes.Get();
    return bytes;
}

std::wstring CleanupModel::Summary(const Items& items) {
    return Format(L::T(L"{0} of {1} cleanup tasks selected \u2022 ~{2} reclaimable"), SelectedIndexes(items).size(),
                  items.size(), Core::PathUtil::FormatAmount(Reclaimable(items)));
}

std::wstring CleanupModel::CleanLabel(const Items& items) {
    const size_t selected = SelectedIndexes(items).size();
    return selected > 0 ? Format(L::T(L"Clean ({0})"), selected) : L::T(L"Clean selected");
}

bool CleanupModel::CanClean(const Items& items, bool busy) { return !busy && !SelectedIndexes(items).empty(); }

std::wstring CleanupModel::ConfirmMessage(const Items& items) {
    std::vector<std::wstring> lines;
    for (const size_t i : SelectedIndexes(items)) {
        const CleanupItem& item = items[i];
        std::wstring line = L::T(item.Title);
        if (item.SizeKnown && item.SizeBytes.Get() > 0) line += L" (" + Core::PathUtil::FormatSize(item.SizeBytes) + L")";
        lines.push_back(std::move(line));
    }
    return L::T(L"Only the following selected items will be cleaned:") + L"\n\n" + DialogText::BulletLines(lines);
}

std::wstring CleanupModel::ResultMessage(const Core::CleanupRunReport& report) {
    std::wstring message = Format(L::T(L"Cleaned {0} categories \u2022 Freed ~{1}"), report.ItemsRun - report.Failed,
                                  Core::PathUtil::FormatAmount(report.FreedBytes));
    if (report.Failed >= 1)
        message += L"\n" + Format(L::T(L"{0} categories could not be cleaned; their cards say why."), report.Failed);
    if (report.InUseSkipped >= 1)
        message += L"\n" + Format(L::T(L"{0} files were in use and skipped safely."), report.InUseSkipped);
    for (const std::wstring& line : KeptLines(report.Kept)) message += L"\n" + line;
    return message;
}

void CleanupModel::TakeStatuses(Items& items, const Items& cleaned) {
    for (const CleanupItem& done : cleaned)
        for (CleanupItem& item : items)
            if (item.Id == done.Id) {
                item.Status = done.Status;
                item.Failed = done.Failed;
            }
}

}  // namespace Vantorel::Ui
