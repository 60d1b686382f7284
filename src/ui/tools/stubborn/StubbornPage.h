#pragma once
// Page 4 of the main window, "Stubborn files": paths collected by drop, pickers or typing,
// diagnosed on a worker (why each may resist deletion, which processes hold it), then their
// lockers closed or the items deleted through the force-delete engine. The rules and texts
// live in StubbornModel; the system calls in StubbornEngine. UI thread only.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/controls/VirtualListNode.h"
#include "ui/kit/DeletionFlow.h"
#include "ui/kit/Operation.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/Page.h"
#include "ui/runtime/Task.h"
#include "ui/tools/stubborn/StubbornEngine.h"
#include "ui/tools/stubborn/StubbornModel.h"

namespace Vantorel::Ui {

class ButtonNode;
class CheckNode;
class EditNode;
class LogBoxNode;
class StackNode;

class StubbornPage final : public PageOf<StubbornPage> {
public:
    [[nodiscard]] static std::shared_ptr<StubbornPage> Make(PageHost& host, StubbornEngine engine = StubbornEngine::Real());

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] const StubbornModel& Model() const noexcept { return model_; }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }
    [[nodiscard]] bool Busy() const noexcept { return bar_.Busy(); }
    [[nodiscard]] LogBoxNode& Report() const { return *report_; }
    // The "Using processes" tab's rows.
    [[nodiscard]] StackNode& Lockers() const { return *lockers_; }

    // ---- actions ----
    // Adds a path (normalised; duplicates and paths with no normal form are ignored).
    void Add(const std::wstring& path);
    [[nodiscard]] Task<> ScanCauses();
    [[nodiscard]] Task<> Unlock();
    [[nodiscard]] Task<> CloseLocker(Core::LockerInfo locker);
    [[nodiscard]] Task<> DeleteAll();

private:
    explicit StubbornPage(PageHost& host, StubbornEngine engine);
    [[nodiscard]] bool WantsDroppedFiles() const override { return true; }
    void OnFilesDropped(std::vector<std::wstring> paths) override;
    // Lists a path (see Add); its index, or none. What is at it is read afterwards on a worker.
    std::optional<size_t> Listed(const std::wstring& path);
    // Whether each new item is a folder and how its folder compares names, read on a worker: a
    // drive that stops answering never holds the window. Rows show a muted icon meanwhile.
    [[nodiscard]] Task<> LookAtNewItems();

    [[nodiscard]] NodePtr BuildLeft();
    [[nodiscard]] NodePtr BuildRight();
    [[nodiscard]] NodePtr BuildBottom();
    [[nodiscard]] Task<> AddFiles();
    [[nodiscard]] Task<> AddFolder();
    void RemoveSelected();
    void ClearList();
    void Fill();
    void ShowDiagnosis();
    void PaintRow(Painter& painter, size_t item, RowState state, const RectF& rect);
    [[nodiscard]] StubbornItem* Selected();
    [[nodiscard]] StubbornOptions Options() const;
    // Sets the statuses of the items (by path) that a worker reported.
    void SetStatus(const std::wstring& path, ItemStatus status);
    void TakeReport(const std::wstring& path, Core::PathDiagnosticReport report, std::optional<ItemStatus> status);
    // Rescans every item and returns their lockers, one per process; throws what failed.
    [[nodiscard]] Task<std::vector<Core::LockerInfo>> FindLockers();
    // Ends the lockers on a worker, then rescans: the error's text, empty when none.
    [[nodiscard]] Task<std::wstring> CloseThenRescan(std::vector<Core::LockerInfo> lockers);
    // The text of what the operation's last work threw.
    [[nodiscard]] std::wstring FailureText();

    StubbornEngine engine_;
    StubbornModel model_;
    std::vector<size_t> shown_;  // the list's rows: every item, in list order
    OperationBar bar_;
    DeletionFlow flow_{bar_};
    Operation lookingAtItems_;  // LookAtNewItems runs

    VirtualListNode* list_ = nullptr;
    EditNode* pathBox_ = nullptr;
    LogBoxNode* report_ = nullptr;
    StackNode* lockers_ = nullptr;
    CheckNode* ownership_ = nullptr;
    CheckNode* closeLockers_ = nullptr;
    CheckNode* atRestart_ = nullptr;
    ButtonNode* cancelScan_ = nullptr;
};

}  // namespace Vantorel::Ui
