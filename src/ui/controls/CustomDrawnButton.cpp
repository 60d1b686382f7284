#include "ui/controls/CustomDrawnButton.h"

#include <commctrl.h>


namespace Vantorel::Ui {

bool CustomDrawnButton::OnNotify(NMHDR& header, LRESULT& result) {
    if (header.code != NM_CUSTOMDRAW) return false;
    auto& cd = reinterpret_cast<NMCUSTOMDRAW&>(header);
    if (cd.dwDrawStage == CDDS_PREPAINT) {
        Draw(cd.hdc, cd.uItemState);
        result = CDRF_SKIPDEFAULT;
    } else {
        result = CDRF_DODEFAULT;
    }
    return true;
}

LRESULT CustomDrawnButton::WndProc(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_ERASEBKGND: return 1;  // the custom draw paints every pixel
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
