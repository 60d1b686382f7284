#pragma once
// Page 0 of the main window, "Installed programs": the shared program list as a searchable,
// filterable, sortable list with a tick per program, a details panel and a context menu; it
// hands one or many programs to the uninstall wizard or removes a single registration.
// The rules live in ProgramsModel; this view wires them to the controls. Program icons are
// decoded on a worker and handed back to the UI thread. UI thread only.

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/AppState.h"
#include "core/processes/Processes.h"
#include "ui/controls/PopupMenu.h"
#include "ui/controls/VirtualListNode.h"
#include "ui/kit/Operation.h"
#include "ui/pages/Page.h"
#include "ui/pages/ShellActions.h"
#include "ui/pages/programs/ProgramRow.h"
#include "ui/pages/programs/ProgramsModel.h"
#include "ui/runtime/BatchLoader.h"
#include "ui/runtime/Task.h"

namespace Vantorel::Ui {
class ButtonNode;
class CheckNode;
class ComboNode;
class EditNode;
class StackNode;
class TextNode;
class Window;
}  // namespace Vantorel::Ui

namespace Vantorel::Ui {

class ProgramsPage final : public PageOf<ProgramsPage> {
public:
    using EntryPtr = std::shared_ptr<Core::ProgramEntry>;
    using Entries = std::vector<EntryPtr>;
    // Runs the uninstall wizard for the targets over the owner window (UninstallWizard::Run;
    // tests give a recorder).
    using WizardRun = std::function<Task<>(HWND owner, Entries targets, bool scanOnly)>;

    // Builds the page for `host` (the main window: owner of its dialogs) and shows the list
    // as it is now; later lists arrive through AppState's change event.
    [[nodiscard]] static std::shared_ptr<ProgramsPage> Make(PageHost& host, WizardRun wizard);

    // ---- what the page shows (tests read it) ----
    [[nodiscard]] ProgramsModel& Model() { return model_; }
    [[nodiscard]] VirtualListNode& List() const { return *list_; }
    [[nodiscard]] EditNode& SearchBox() const { return *search_; }
    [[nodiscard]] ComboNode& FilterCombo() const { return *filter_; }
    [[nodiscard]] ComboNode& SortCombo() const { return *sort_; }
    [[nodiscard]] CheckNode& SelectAllBox() const { return *selectAll_; }
    [[nodiscard]] ButtonNode& UninstallButton() const { return *uninstall_; }
    [[nodiscard]] ButtonNode& ScanOnlyButton() const { return *scanOnly_; }
    [[nodiscard]] ButtonNode& ClearButton() const { return *clear_; }
    [[nodiscard]] TextNode& Summary() const { return *summary_; }
    [[nodiscard]] StackNode& Details() const { return *details_; }
    [[nodiscard]] bool LoadingIcons() const noexcept { return icons_.Loading(); }
    // The entry shown in list row `row`.
    [[nodiscard]] const EntryPtr& EntryAt(int row) const;
    // The programs an action works on now: the ticked ones, else the selected ones.
    [[nodiscard]] Entries TargetEntries() const;
    // The right-click menu for the current selection, as it would open (tests pick from it).
    void OpenMenu(POINT screen);

    // ---- actions (the buttons, keys and menu) ----
    [[nodiscard]] Task<> UninstallSelected(bool scanOnly);
    // Tests stand in for Explorer (and hold it as a share that stopped answering would).
    void SetExplorer(ExplorerShow show) { explorer_ = std::move(show); }

private:
    // What a menu acts on: taken when it opens, whatever the list shows by the time of a pick.
    struct MenuTarget {
        Entries targets;  // the ticked programs, else the selection
        EntryPtr first;   // the first selected program (the menu's single-program items)
    };

    ProgramsPage(PageHost& host, WizardRun wizard);
    [[nodiscard]] NodePtr BuildListCard();
    [[nodiscard]] NodePtr BuildActionRow();
    void BuildMenu();

    void OnProgramsChanged();
    void Apply();
    void UpdateBatchUi();
    void ShowDetails();
    void ScheduleDetails();
    void ShowOne(size_t index);
    void ShowMany(const std::vector<size_t>& targets);
    void SyncSelectAllHeader();
    void ToggleSelectAllVisible();
    void ClearChecked();
    void RedrawVisibleRows();
    bool OnListKey(UINT vk, bool ctrl);
    void PaintRow(Painter& painter, size_t index, RowState state, const RectF& rect);

    // The program in list row `row`, when there is one.
    [[nodiscard]] std::optional<size_t> VisibleIndex(int row) const;
    [[nodiscard]] std::vector<size_t> SelectedIndexes() const;
    [[nodiscard]] Entries EntriesOf(const std::vector<size_t>& indexes) const;
    // Selects the programs again after the view changed under them; keeps the list's scroll.
    void Reselect(const std::vector<size_t>& indexes, std::ptrdiff_t focused);

    [[nodiscard]] Task<> UninstallAsync(Entries targets, bool scanOnly);
    [[nodiscard]] Task<> RemoveEntryAsync(EntryPtr entry);
    // Starts decoding the icons of the list shown now and probing its uninstallers, on workers.
    void LoadRowFacts();
    // Takes icons a worker decoded for list `generation`.
    void TakeIcons(uint64_t generation, BatchLoader<std::shared_ptr<const ImagePixels>>::Batch icons);
    // Takes a worker's answers to "is the uninstaller missing" for list `generation`.
    void TakeProbes(uint64_t generation, BatchLoader<std::optional<bool>>::Batch answers);
    // The program's install folders are looked for, and shown in Explorer, on a worker.
    [[nodiscard]] Task<> OpenInstallFolderAsync(EntryPtr entry);
    void OpenRegistryKey(const EntryPtr& entry);
    void SearchWeb(const std::wstring& query);
    void CopyDetails(const EntryPtr& entry);

    WizardRun wizard_;
    ProgramsModel model_;
    AppState::Snapshot programs_;  // the list the model's indexes refer to
    ProgramRow rowPainter_;
    ContextMenu<MenuTarget> menu_;

    VirtualListNode* list_ = nullptr;
    EditNode* search_ = nullptr;
    ComboNode* filter_ = nullptr;
    ComboNode* sort_ = nullptr;
    CheckNode* selectAll_ = nullptr;
    ButtonNode* uninstall_ = nullptr;
    ButtonNode* scanOnly_ = nullptr;
    ButtonNode* clear_ = nullptr;
    TextNode* summary_ = nullptr;
    StackNode* details_ = nullptr;

    BatchLoader<std::shared_ptr<const ImagePixels>> icons_;
    BatchLoader<std::optional<bool>> probes_;
    ExplorerShow explorer_ = &Core::Processes::ShowInExplorer;
    Operation openingFolder_;  // a worker looks for an install folder
    bool syncingHeader_ = false;
    bool detailsPending_ = false;
    // An uninstall or an entry's removal, from its first question to the reload after it; the
    // list stays usable meanwhile, nothing shows a bar.
    Operation removal_;
};

}  // namespace Vantorel::Ui
