#pragma once
// A real BUTTON window painted entirely by NM_CUSTOMDRAW: screen readers keep its role and
// state, Tab and Space work, and the look follows the theme. Push buttons and check boxes
// differ only in how they draw and what a click means.

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class CustomDrawnButton : public ControlNode {
public:
    // Drawn with our own fonts: the window's font is never used, so none is sent.
    void OnScaleChanged() override { OnThemeChanged(); }

protected:
    bool OnNotify(NMHDR& header, LRESULT& result) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;
    virtual void Draw(HDC dc, UINT itemState) = 0;

private:
    bool drawnThisPaint_ = false;
};

}  // namespace Vantorel::Ui
