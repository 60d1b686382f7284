#pragma once
// One entry of a sidebar (the main window's page list): an icon and a label in a rounded
// box, SurfaceSelected with the icon in Accent while selected, SurfaceHover under the
// pointer otherwise. A focusable control of its own: Enter and Space activate it, so does a
// press of any pointer button; the arrow keys move to the entry above or below, Home and
// End to the first and last. The entries of one side bar are one Tab stop, as a tab list
// is: the stop is the selected entry, or the one the keyboard last moved to. Screen
// readers hear a page tab with its label and whether it is selected.
//
//   auto entry = std::make_unique<SidebarEntryNode>(GridIcon, L::T(L"Programs"));
//   entry->onActivate = [this] { Navigate(0); };
//   entry->SetSelected(true);

#include <functional>
#include <string>

#include "ui/controls/CustomControl.h"

namespace Vantorel::Ui {

class SidebarEntryNode : public CustomControl {
public:
    static constexpr float Radius = 8, IconGap = 10;
    static constexpr Thick Padding{10, 8, 10, 8};
    static constexpr TextStyle Font{13.5f, 400, false};

    SidebarEntryNode(std::wstring icon, std::wstring label, float iconSize = 17);

    [[nodiscard]] const std::wstring& Label() const { return AccessibleName(); }
    void SetLabel(std::wstring label);
    [[nodiscard]] const std::wstring& Icon() const { return icon_; }
    void SetIcon(std::wstring icon);
    [[nodiscard]] float IconSize() const { return iconSize_; }
    void SetIconSize(float size);
    // The icon's colour when not selected (selected: Accent).
    [[nodiscard]] Ink IconInk() const { return iconInk_; }
    void SetIconInk(Ink ink);
    [[nodiscard]] bool Selected() const { return selected_; }
    void SetSelected(bool selected);

    // A press, Enter or Space; runs on the UI thread and may replace the tree.
    std::function<void()> onActivate;
    // Activates as the user would.
    void Activate();

protected:
    SizeF MeasureCore(SizeF avail, LayoutCtx& ctx) override;
    void PaintCached(Painter& painter, const RectF& box) override;
    void OnPointerMove(PointF at) override;
    void OnPointerLeave() override;
    void OnPointerDown(PointF at, PointerButton button, int clicks) override;
    bool OnKey(UINT vk, bool ctrl, bool shift) override;
    void OnFocusChanged(bool focused) override;
    [[nodiscard]] long AccessibleRole() const override;
    [[nodiscard]] long AccessibleState() const override;

private:
    // This entry becomes its side bar's one Tab stop.
    void TakeTabStop();

    std::wstring icon_;
    float iconSize_;
    Ink iconInk_ = Ink::K(Key::Text);
    bool selected_ = false;
};

}  // namespace Vantorel::Ui
