#pragma once
// The "System tweaks" tab of the Windows optimizer: SystemTweaks' items detected, applied
// (after an optional restore point) and reverted, each run on a worker under the tab's
// operation bar. A run that changed what Explorer shows offers the Explorer restart of the
// Maintenance tab, so that one restart runs whoever asks. The rules live in TweaksModel; this
// view wires them to the filter, the cards and the buttons. UI thread only.

#include <memory>
#include <string>
#include <vector>

#include "tools/tweaks/SystemTweaks.h"
#include "ui/kit/OperationBar.h"
#include "ui/pages/PagePart.h"
#include "ui/runtime/Task.h"
#include "ui/tools/optimizer/TweaksModel.h"

namespace Vantorel::Ui {
class ButtonNode;
class CardListNode;
class CheckNode;
class ComboNode;
class OptimizerMaintenanceTab;

class OptimizerTweaksTab final : public PagePartOf<OptimizerTweaksTab> {
public:
    OptimizerTweaksTab(Page& page, OptimizerMaintenanceTab& explorerRestart);

    // ---- what the tab shows (tests read it) ----
    // What the cards show and the ticks, in the engine's order.
    [[nodiscard]] const TweaksModel::Tweaks& Facts() const { return facts_; }
    [[nodiscard]] CardListNode& Cards() const { return *cards_; }
    [[nodiscard]] OperationBar& Bar() { return bar_; }

    // ---- what the page and the buttons ask ----
    // The tweaks detected again; the page's first check also ticks the safe ones not applied.
    [[nodiscard]] Task<> RefreshAsync(bool preselect);
    [[nodiscard]] Task<> ApplyAsync();
    // The tweak at this index of Facts() after the question, asked plainly; and "Restore
    // Windows defaults" (TweaksModel::RevertTargets).
    [[nodiscard]] Task<> RevertOneAsync(size_t index);
    [[nodiscard]] Task<> RevertAsync();
    // The main window closes: an apply or revert finishes the tweak it is on and stops, and no
    // dialog follows.
    void WindowClosed();

private:
    void Render();
    void UpdateSummary();
    void Toggle(int card);
    // The detected states (and, after a preselecting check, the ticks) of the engine's records.
    void TakeStates(const std::vector<size_t>& which, const std::vector<Core::TweakItem>& from, bool ticks);
    [[nodiscard]] Task<> ExecuteRevertAsync(std::vector<size_t> targets);
    // The result of a run, with the question to restart Explorer when a tweak needs it.
    [[nodiscard]] Task<> ShowResult(std::wstring message, bool explorer);

    OptimizerMaintenanceTab& explorerRestart_;  // the page's, which owns both tabs
    // Shared with the workers that detect, apply and revert (only while bar_ runs).
    std::shared_ptr<std::vector<Core::TweakItem>> items_;
    TweaksModel::Tweaks facts_;  // what the cards show and the ticks; same order
    std::vector<size_t> shown_;  // the tweaks the filter shows
    OperationBar bar_;
    CardListNode* cards_ = nullptr;
    ComboNode* filter_ = nullptr;
    CheckNode* restorePoint_ = nullptr;
    ButtonNode* apply_ = nullptr;
    ButtonNode* restoreDefaults_ = nullptr;
    bool windowClosed_ = false;  // the owner window is gone: no dialog follows
};

}  // namespace Vantorel::Ui
