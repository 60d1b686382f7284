#include "ui/pages/backups/BackupsModel.h"

#include "app/Format.h"
#include "app/L.h"
#include "core/base/PathUtil.h"
#include "core/support/Text.h"

namespace Vantorel::Ui::BackupsModel {

Row RowOf(const Core::BackupInfo& backup, const std::optional<std::wstring>& refusal) {
    Row row;
    row.title = Core::Text::OneLine(backup.Title);
    row.details = backup.DateText() + L"  \u2022  " + Format(L::T(L"{0} items"), backup.ItemCount);
    row.registryBadge = backup.HasRegistry;
    if (backup.HasRegistry && refusal) row.problem = L::T(L"Cannot be restored: ") + Core::Text::OneLine(*refusal);
    return row;
}

std::wstring SpokenText(const Row& row) {
    std::wstring text = row.title + L", " + row.details;
    if (row.registryBadge) text += L", " + L::T(L"REGISTRY");
    if (!row.problem.empty()) text += L", " + row.problem;
    return text;
}

bool IsBackupFolder(std::wstring_view folder, std::wstring_view backupsRoot) {
    return Core::PathUtil::IsUnder(folder, backupsRoot) && folder[backupsRoot.size()] == L'\\' &&
           folder.find(L'\\', backupsRoot.size() + 1) == std::wstring_view::npos;
}

}  // namespace Vantorel::Ui::BackupsModel
