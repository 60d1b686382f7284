#include "ui/kit/OperationBar.h"

#include "app/L.h"
#include "ui/graphics/CommonIcons.h"
#include "ui/kit/Kit.h"

namespace Vantorel::Ui {

OperationBar::OperationBar()
    : operation_([this] { Show(); }, OperationTexts(L::T(L"Stopping..."), L::T(L"Stopped"))) {}

std::unique_ptr<TextNode> OperationBar::Status(double size, int weight, bool wrap) {
    auto status = Kit::Text(operation_.State().text, size, weight, weight >= 600 ? Key::Text : Key::SubText, wrap);
    status->id = L"operation.status";  // a page may give its own
    status_ = status.get();
    return status;
}

std::unique_ptr<ProgressNode> OperationBar::Progress(bool keepPlace) {
    keepProgressPlace_ = keepPlace;
    auto progress = std::make_unique<ProgressNode>();
    progress->id = L"operation.progress";
    progress->height = 4;
    progress_ = progress.get();
    Show();
    return progress;
}

std::unique_ptr<ButtonNode> OperationBar::StopButton() {
    auto stop = Kit::Btn(L::T(L"Stop").c_str(), CommonIcons::Stop, BtnClass::Danger, [this, alive = life_.Watched()] {
        if (alive) Stop();
    }, 34);
    stop->id = L"operation.stop";
    stop_ = stop.get();
    Show();
    return stop;
}

NodePtr OperationBar::Row() {
    auto texts = Kit::V(6, Status(), Progress());
    texts->va = Align::Center;
    auto stop = StopButton();
    stop->margin = Thick(12, 0, 0, 0);
    return Kit::Cols(L"*,Auto", std::move(texts), std::move(stop));
}

void OperationBar::Show() {
    const OperationState& state = operation_.State();
    if (TextNode* status = status_.get()) status->SetText(state.text, !state.progress);
    if (ProgressNode* progress = progress_.get()) {
        progress->SetIndeterminate(state.ProgressShown());
        progress->SetVisible(keepProgressPlace_ || state.ProgressShown());
    }
    if (ButtonNode* stop = stop_.get()) {
        stop->SetVisible(state.StopShown());
        stop->SetEnabled(state.StopEnabled());
    }
}

}  // namespace Vantorel::Ui
