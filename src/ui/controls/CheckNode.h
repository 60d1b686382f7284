#pragma once
// A check box: a real BUTTON window (BS_AUTOCHECKBOX, or BS_AUTO3STATE for a tri-state
// header) so screen readers get its role and checked state, drawn by NM_CUSTOMDRAW.

#include <functional>
#include <string>

#include "ui/controls/CustomDrawnButton.h"
#include "ui/graphics/CheckBoxLook.h"

namespace Vantorel::Ui {

enum class CheckState : unsigned char { Unchecked, Checked, Indeterminate };

class CheckNode : public CustomDrawnButton {
public:
    static constexpr float BoxSize = CheckBoxLook::Size, Gap = 8, Radius = CheckBoxLook::Radius;
    static constexpr TextStyle Font{13, 400, false};

    explicit CheckNode(std::wstring text, bool threeState = false);

    [[nodiscard]] const std::wstring& Text() const { return text_; }
    void SetText(std::wstring text);
    [[nodiscard]] CheckState State() const { return state_; }
    [[nodiscard]] bool Checked() const { return state_ == CheckState::Checked; }
    // Programmatic: no onChanged.
    void SetState(CheckState state);
    void SetChecked(bool checked) { SetState(checked ? CheckState::Checked : CheckState::Unchecked); }
    // A user's click or Space, with the new state (unchecked → checked → indeterminate when
    // three-state → unchecked).
    std::function<void(CheckState)> onChanged;

    // Clicks as the user would (BM_CLICK); without a window, cycles the state itself.
    void Click();

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    bool OnCommand(UINT code) override;

private:
    void Draw(HDC dc, UINT itemState) override;
    // A box without a label (a list's select-all box) is named by its tooltip.
    [[nodiscard]] std::wstring SpokenName() const override { return text_.empty() ? tooltip : text_; }
    [[nodiscard]] long SpokenRole() const override;
    [[nodiscard]] long SpokenState() const override;
    [[nodiscard]] CheckState Next() const;

    std::wstring text_;
    bool threeState_;
    CheckState state_ = CheckState::Unchecked;
};

}  // namespace Vantorel::Ui
