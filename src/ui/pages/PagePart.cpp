#include "ui/pages/PagePart.h"

namespace Vantorel::Ui {

void PagePart::Shown() {
    if (onScreen_) return;
    onScreen_ = true;
    OnShown();
}

void PagePart::Hidden() {
    if (!onScreen_) return;
    onScreen_ = false;
    OnHidden();
}

bool PagePart::Key(const KeyPress& key) { return OnScreen() && page_.Attached() && OnKey(key); }

}  // namespace Vantorel::Ui
