#pragma once
// A text box: a borderless EDIT (IME, clipboard, undo, caret) inside a painted frame of
// radius 8 whose border turns Accent while the box has the focus. The placeholder is painted
// over the empty box in SubText (the cue banner's colour cannot be themed).

#include <functional>
#include <string>

#include "ui/controls/ControlNode.h"

namespace Vantorel::Ui {

class EditNode : public ControlNode {
public:
    static constexpr float Radius = 8, PadX = 10, DefaultHeight = 32;

    explicit EditNode(std::wstring placeholder = {}, std::wstring text = {});

    [[nodiscard]] const std::wstring& Text() const { return text_; }
    // Programmatic: no onChanged.
    void SetText(std::wstring text);
    [[nodiscard]] const std::wstring& Placeholder() const { return placeholder_; }
    void SetPlaceholder(std::wstring placeholder);
    // After every edit by the user, with the new text.
    std::function<void(const std::wstring&)> onChanged;
    // A key pressed in the box; true when handled (e.g. Enter in a path box).
    std::function<bool(UINT vk)> onKey;
    // Enter and Esc reach onKey only when asked for: otherwise the dialog manager takes
    // them (the default button, IDCANCEL) and Esc is a window key (KeyRouter).
    bool wantsEnter = false, wantsEscape = false;
    TextStyle style{13, 400, false};
    bool readOnly = false;

    void Paint(Painter& painter) override;
    [[nodiscard]] RectF WindowRect() const override;
    [[nodiscard]] bool Clickable() const override { return true; }
    void OnClick() override { Focus(); }
    [[nodiscard]] Ink Fill() const override;
    void OnScaleChanged() override;

protected:
    // The placeholder is the box's name for screen readers ("Search programs"), unless the
    // node's accessibleName gives one.
    [[nodiscard]] std::weak_ptr<const AccessibleSource> Accessible() const override;
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    bool OnCommand(UINT code) override;
    HBRUSH OnCtlColor(HDC dc, UINT message) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void PaintPlaceholder();

    std::wstring text_;
    std::wstring placeholder_;
    mutable std::shared_ptr<const AccessibleSource> accessible_;
    float lineHeight_ = 16;
    bool settingText_ = false;
    bool focused_ = false;
};

}  // namespace Vantorel::Ui
