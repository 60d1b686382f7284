#pragma once
// The operation bar of a page: the status text, an indeterminate progress bar and a Stop
// button over one Operation (Operation.h), with the controls that are disabled while it runs.
// The bar builds its nodes; the page places them (Row() for the usual line, or each piece
// where its layout wants it). The texts and the progress follow the operation's state.
//
//   bar_.emplace();
//   root->Add(bar_->Row());
//   bar_->DisableWhileBusy(scan_, clean_);   // the keyboard focus on them goes to Stop meanwhile
//   const OperationEnd end = co_await bar_->Run(L::T(L"Scanning..."), AttachedWatch(), StopToken(),
//       [&](std::stop_token stop, OperationProgress& progress) { ... });
//
// UI thread only.

#include <memory>
#include <optional>
#include <string>

#include "ui/controls/ButtonNode.h"
#include "ui/graphics/Color.h"
#include "ui/kit/Operation.h"
#include "ui/layout/NodeRef.h"
#include "ui/layout/Visuals.h"

namespace Vantorel::Ui {

class OperationBar {
public:
    OperationBar();
    OperationBar(const OperationBar&) = delete;
    OperationBar& operator=(const OperationBar&) = delete;

    // The pieces, each built once (a second call gives a new node the bar follows instead).
    [[nodiscard]] std::unique_ptr<TextNode> Status(double size = 12.5, int weight = 400, bool wrap = false);
    // keepPlace: an empty track while idle instead of no bar (a layout that must not move).
    [[nodiscard]] std::unique_ptr<ProgressNode> Progress(bool keepPlace = false);
    [[nodiscard]] std::unique_ptr<ButtonNode> StopButton();
    // Status text, the progress bar under it and the Stop button at the right.
    [[nodiscard]] NodePtr Row();

    // Controls (nodes with SetEnabled and Watched) disabled while the operation is busy.
    template <Enableable... C>
    void DisableWhileBusy(C*... controls) {
        (Add(controls), ...);
    }

    [[nodiscard]] Operation& Op() noexcept { return operation_; }
    [[nodiscard]] bool Busy() const noexcept { return operation_.Busy(); }
    [[nodiscard]] std::optional<OperationFlow> Begin() { return operation_.Begin(); }
    void Stop() { operation_.Stop(); }
    void SetText(std::wstring text) { operation_.SetText(std::move(text)); }

    template <class F>
    [[nodiscard]] Task<OperationEnd> Run(std::wstring text, LifeToken::Watch owner, std::stop_token ownerStop, F work) {
        return operation_.Run(std::move(text), std::move(owner), std::move(ownerStop), work);
    }

private:
    // A control disabled with the keyboard focus hands it to the Stop button while the run
    // lasts, and gets it back at the end (ControlNode::SetEnabled).
    template <class C>
    void Add(C* control) {
        if (control)
            operation_.DisableWhileBusy([this, control, alive = control->Watched()](bool enabled) {
                if (alive) control->SetEnabled(enabled, stop_.get());
            });
    }
    void Show();

    LifeToken life_;  // the Stop button's action outlives nothing of the bar
    Operation operation_;
    NodeRef<TextNode> status_;
    NodeRef<ProgressNode> progress_;
    NodeRef<ButtonNode> stop_;
    bool keepProgressPlace_ = false;
};

}  // namespace Vantorel::Ui
