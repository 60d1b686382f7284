#pragma once
// A push button: a real BUTTON window (focus, Tab, Space/Enter, BM_CLICK, the screen
// reader's name and role) drawn entirely by NM_CUSTOMDRAW in the look of its class.
// Content: an optional 14×14 icon and an optional text, 7 apart, centred. Screen readers
// call it by its accessibleName when it has one (a "Copy" that must say what it copies),
// else by its label, else by its tooltip.

#include <functional>
#include <string>

#include "ui/graphics/ButtonLook.h"
#include "ui/controls/CustomDrawnButton.h"

namespace Vantorel::Ui {

class ButtonNode : public CustomDrawnButton {
public:
    static constexpr float IconSize = 14, Gap = 7, Radius = 8;
    static constexpr float TextPadding = 14, IconOnlyPadding = 9;
    static constexpr TextStyle Font{13, 400, false};

    // A null text makes an icon-only button with padding 9; any other text (even empty)
    // keeps padding 14. `height` is the button's height in DIPs.
    ButtonNode(const wchar_t* textOrNull, std::wstring icon, BtnClass cls, std::function<void()> action, float height);

    [[nodiscard]] const std::wstring& Text() const { return text_; }
    void SetText(std::wstring text);
    [[nodiscard]] const std::wstring& Icon() const { return icon_; }
    void SetIcon(std::wstring icon);
    [[nodiscard]] BtnClass Class() const { return cls_; }
    void SetClass(BtnClass cls);
    // A toggle (one of a group of view buttons): screen readers hear whether it is pressed.
    [[nodiscard]] bool Pressed() const { return pressed_; }
    void SetPressed(bool pressed);
    // Left and right; 0 above and below.
    float padding;
    // Center, or Start for a left-aligned content (the sidebar's items).
    Align contentAlign = Align::Center;
    std::function<void()> onClick;

    // Presses the button as the user would (BM_CLICK); without a window, runs the action.
    void Click();
    [[nodiscard]] bool Clickable() const override { return false; }

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    HWND CreateHwnd(HWND parent, UINT id) override;
    bool OnCommand(UINT code) override;
    LRESULT WndProc(UINT message, WPARAM wParam, LPARAM lParam) override;

private:
    void Draw(HDC dc, UINT itemState) override;
    [[nodiscard]] std::wstring SpokenName() const override;
    [[nodiscard]] long SpokenRole() const override;
    [[nodiscard]] long SpokenState() const override;
    void Run();

    std::wstring text_;
    std::wstring icon_;
    BtnClass cls_;
    bool pressed_ = false;
    float textWidth_ = 0;
};

}  // namespace Vantorel::Ui
