#include "ui/controls/CustomDrawnButton.h"

#include <commctrl.h>

namespace Vantorel::Ui {

bool CustomDrawnButton::OnNotify(NMHDR& header, LRESULT& result) {
    if (header.code != NM_CUSTOMDRAW) return false;
    auto& cd = reinterpret_cast<NMCUSTOMDRAW&>(header);
    switch (cd.dwDrawStage) {
        case CDDS_PREERASE:
        case CDDS_PREPAINT:
            // The look is drawn whole at the first stage the button announces: skipping the
            // erase stage's default saves the themed background and the parent background
            // behind it (most of a button's paint time under Wine), and a button that stops
            // after a skipped erase is drawn all the same.
            if (!drawnThisPaint_) Draw(cd.hdc, cd.uItemState);
            drawnThisPaint_ = true;
            result = CDRF_SKIPDEFAULT;
            break;
        default: result = CDRF_DODEFAULT; break;
    }
    return true;
}

std::wstring CustomDrawnButton::SpokenDescription() const {
    return tooltip == SpokenName() ? std::wstring() : tooltip;
}

std::weak_ptr<const AccessibleSource> CustomDrawnButton::Accessible() const {
    if (!accessible_) {
        auto described = std::make_shared<SelfDescribed>();
        described->name = [this] { return SpokenName(); };
        described->description = [this] { return SpokenDescription(); };
        described->role = [this] { return SpokenRole(); };
        described->addedState = [this] { return SpokenState(); };
        accessible_ = std::move(described);
    }
    return accessible_;
}

LRESULT CustomDrawnButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the custom draw paints every pixel
        case WM_PAINT:
        case WM_PRINTCLIENT: drawnThisPaint_ = false; break;
        case WM_MOUSEMOVE:
        case WM_MOUSELEAVE: TrackHover(message); break;
        case WM_SETFOCUS:
            if (ControlHost* host = HostWindow()) host->ScrollIntoView(*this);
            break;
        default: break;
    }
    return DefProc(message, wParam, lParam);
}

}  // namespace Vantorel::Ui
