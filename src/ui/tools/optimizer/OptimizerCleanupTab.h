#pragma once
// The "Quick cleanup" tab of the Windows optimizer: the nine junk targets of QuickCleaner
// measured, ticked and cleaned, each run on a worker under the tab's operation bar. The rules
// live in CleanupModel; this view wires them to the cards and buttons. UI thread only.

#include <memory>
#include <vector>

#include "tools/cleanup/CleanupItem.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/PagePart.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/CleanupModel.h"

namespace Vantorel::Ui {
class ButtonNode;
class CardListNode;

class OptimizerCleanupTab final : public PagePartOf<OptimizerCleanupTab> {
public:
    using Items = std::vector<Core::CleanupItem>;

    explicit OptimizerCleanupTab(Page& page);

    // ---- what the tab shows (tests read it) ----
    [[nodiscard]] const Items& Targets() const { return *items_; }
    [[nodiscard]] CardListNode& Cards() const { return *cards_; }
    [[nodiscard]] OperationBar& Bar() { return bar_; }
    // A scan, or a clean and the measuring after it, runs.
    [[nodiscard]] bool Busy() const noexcept { return bar_.Busy(); }

    // ---- what the page and the buttons ask ----
    // Measures every target (the page's first showing, Scan sizes, Refresh).
    [[nodiscard]] Task<> ScanAsync();
    // The ticked targets cleaned after the question, measured again, and the result shown.
    [[nodiscard]] Task<> CleanAsync();
    // The main window closes: the scan and the clean stop, and no dialog follows.
    void WindowClosed();

private:
    void Select(CleanupModel::Pick pick);
    void Render();
    void UpdateSummary();
    void Toggle(int card);

    // Shared with the workers that measure and clean them; the tab writes only Selected and
    // Status, and only while no worker runs over them.
    std::shared_ptr<Items> items_;
    OperationBar bar_;
    CardListNode* cards_ = nullptr;
    ButtonNode* scan_ = nullptr;
    ButtonNode* clean_ = nullptr;
    bool windowClosed_ = false;  // the owner window is gone: no dialog follows
};

}  // namespace Vantorel::Ui
