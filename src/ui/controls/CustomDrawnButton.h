#pragma once
// A real BUTTON window painted entirely by NM_CUSTOMDRAW: screen readers keep its role and
// state, Tab and Space work, and the look follows the theme. Push buttons and check boxes
// differ only in how they draw and what a click means. Each names itself to screen readers:
// the standard object would read an "&" in the label as a mnemonic.

#include <memory>
#include <string>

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
    // What screen readers call the button (its label, else its tooltip), and what they read
    // after it (the tooltip of a labelled button).
    [[nodiscard]] virtual std::wstring SpokenName() const = 0;
    [[nodiscard]] std::wstring SpokenDescription() const;
    // ROLE_SYSTEM_* and the state bits the button's look shows (a check box's tick), said
    // outright: not every system's standard object knows an owner-painted button's kind.
    [[nodiscard]] virtual long SpokenRole() const = 0;
    [[nodiscard]] virtual long SpokenState() const { return 0; }
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;

private:
    mutable std::shared_ptr<const AccessibleSource> accessible_;
    bool drawnThisPaint_ = false;
};

}  // namespace Vantorel::Ui
