#pragma once
// Page 5, Backups & log: the registry backups in the data folder (newest first, with which of
// them cannot be restored) in a list like the other pages' (one row selected by mouse or
// keyboard, each row read whole by screen readers), restoring one's registry part, opening
// or deleting its folder, Windows System Restore, the data folder, and this month's activity
// log newest line first. Both are read again each time the page is shown, on a worker.

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/backups/BackupInfo.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/DeletionFlow.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/backups/BackupsModel.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {

class ButtonNode;
class LogBoxNode;

class BackupsPage final : public PageOf<BackupsPage> {
public:
    [[nodiscard]] static std::shared_ptr<BackupsPage> Make(PageHost& host);

    // For tests: what the list holds (each backup's row as shown), the list, the log box,
    // whether a refresh or an action runs.
    [[nodiscard]] const std::vector<Core::BackupInfo>& Backups() const { return backups_; }
    [[nodiscard]] const BackupsModel::Row& RowAt(size_t index) const { return rows_.at(index); }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }
    [[nodiscard]] LogBoxNode& LogBox() const { return *log_; }
    [[nodiscard]] bool Refreshing() const { return refreshing_ > 0; }
    [[nodiscard]] bool Busy() const { return bar_.Busy(); }
    void Select(int index);

private:
    explicit BackupsPage(PageHost& host);
    void OnShown() override;

    // What a refresh reads on its worker.
    struct Snapshot {
        std::vector<Core::BackupInfo> backups;
        std::map<std::wstring, std::wstring> untrusted;  // folder → why it cannot be restored
        std::optional<std::wstring> log;                 // nothing: keep the text shown
    };
    [[nodiscard]] static Snapshot Read();
    [[nodiscard]] Task<> RefreshAsync();
    [[nodiscard]] NodePtr BuildList();
    // Shows the backups' rows anew, the backup in `folder` selected when it is still there.
    void ShowRows(const std::wstring& folder);
    void PaintRow(Painter& painter, size_t index, RowState state, const RectF& rect) const;
    [[nodiscard]] const Core::BackupInfo* Selected() const;

    [[nodiscard]] Task<> RestoreAsync();
    [[nodiscard]] Task<> DeleteAsync();
    void OpenSelected();

    std::vector<Core::BackupInfo> backups_;
    // Why a backup cannot be restored: its trust check at the last refresh, or the failure of a
    // restore tried since (kept until the page is rebuilt).
    std::map<std::wstring, std::wstring> untrusted_, failed_;
    std::vector<BackupsModel::Row> rows_;  // each backup's row, as shown
    std::vector<size_t> shown_;            // 0..n-1: the list shows every backup, newest first
    int refreshing_ = 0, generation_ = 0;
    OperationBar bar_;
    DeletionFlow flow_{bar_};
    VirtualListNode* list_ = nullptr;
    LogBoxNode* log_ = nullptr;
};

}  // namespace Vantorel::Ui
